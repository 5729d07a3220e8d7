/*
 * Loads the translation tables into a scratch dictionary, collecting problems instead of stopping
 * at the first. The result is published through Tables only when no problem was found. It is kept
 * apart from the dictionary LocalizationManager uses.
 */
#include "game/ui/localization/LocalizationCheck.h"

#include <exception>

#include "engine/content/Resources.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Errors.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {
LocalizationDictionary& Checked() noexcept {
    static LocalizationDictionary _tables;
    return _tables;
}

// Treats whitespace and the UTF-8 byte order mark as nothing, so a file holding just those counts
// as empty.
bool HasRows(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\xef\xbb\xbf") != std::string_view::npos;
}
}  // namespace

const LocalizationDictionary& LocalizationCheck::Tables() noexcept {
    return Checked();
}

void LocalizationCheck::CheckTables() {
    // Cleared up front so that a failed check leaves no tables from an earlier run.
    Checked().clear();
    std::string problems;
    const auto add = [&problems](const std::string& line) {
        problems += (problems.empty() ? "" : "\n") + line;
    };
    LocalizationDictionary tables;
    const std::vector<TextAsset*> found = Resources::LoadAllText("Localization");
    if (found.empty()) add("Localization: no translation table (a .csv file with a header of languages)");
    for (const TextAsset* table : found) {
        if (!HasRows(table->Text())) {
            add(table->Path() + ": row 1: the table is empty (its first row names the languages)");
            continue;
        }
        try {
            LocalizationTable::Merge(tables, table->Text(), table->Path());
        } catch (const std::exception& e) {
            // Merging goes on with the next table, so one run reports every table that fails.
            add(e.what());
        }
    }
    // One bad table withholds all of them: the move below is reached only with an empty problem
    // list.
    if (!problems.empty()) throw ContentError(problems);
    Checked() = std::move(tables);
}

}  // namespace Orrery::Source
