#pragma once
// The languages of the shipped translation tables (assets/Localization), read as the game reads them, so
// that tests run over every language a column adds.

#include <string>
#include <vector>

namespace Orrery::Testing {

/// The languages in the order their columns first appear (tables in file name order).
const std::vector<std::string>& ShippedLanguages();

/// `language` as a test name: its letters and digits ("Brazilian Portuguese" → "BrazilianPortuguese").
std::string LanguageTestName(const std::string& language);

}  // namespace Orrery::Testing
