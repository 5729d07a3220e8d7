/*
 * Reads the localization tables under the assets folder once, collecting the languages they name,
 * and turns a language name into one usable in a test's name.
 */
#include "common/ShippedLanguages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/ui/localization/LocalizationTable.h"

namespace Orrery::Testing {

const std::vector<std::string>& ShippedLanguages() {
    static const std::vector<std::string> languages = [] {
        std::vector<std::filesystem::path> tables;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::filesystem::path(ORRERY_ASSETS_DIR) / "Localization"))
            if (entry.path().extension() == ".csv") tables.push_back(entry.path());
        // Directory iteration has no specified order; sorting keeps the merge order, and so the
        // list's order, from varying between runs.
        std::sort(tables.begin(), tables.end());
        Source::LocalizationDictionary dictionary;
        std::vector<std::string> found;
        for (const std::filesystem::path& table : tables) {
            std::ostringstream text;
            // The temporary file stream lives until the end of this statement, long enough for its
            // whole buffer to be copied.
            text << std::ifstream(table, std::ios::binary).rdbuf();
            Source::LocalizationTable::Merge(dictionary, text.str(), table.string(), &found);
        }
        return found;
    }();
    return languages;
}

// Keeps letters and digits only, as GoogleTest parameter names allow no spaces or hyphens: "pt-BR"
// gives "ptBR". Names differing only in dropped characters come out equal.
std::string LanguageTestName(const std::string& language) {
    std::string name;
    for (const char c : language)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

}  // namespace Orrery::Testing
