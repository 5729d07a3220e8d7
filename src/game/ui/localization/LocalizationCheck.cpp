/*
 * Reads all translation tables in one pass and either keeps the merged dictionary or throws one
 * error listing what is wrong. CheckTables merges into a local dictionary, has AddMissingTexts
 * compare the languages, and moves the outcome into the static one behind Tables only at the end.
 * Tables therefore gives a complete set or an empty one, never a half-read one.
 */
#include "game/ui/localization/LocalizationCheck.h"

#include <exception>
#include <functional>
#include <map>
#include <string_view>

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

bool HasRows(std::string_view text) {
    // The last three bytes are the UTF-8 byte order mark, so a file holding only that mark and
    // blanks counts as empty.
    return text.find_first_not_of(" \t\r\n\xef\xbb\xbf") != std::string_view::npos;
}

/// One line per language that lacks keys another language has (a column left out of one of the tables
/// a language is spread over), naming the first few.
void AddMissingTexts(const LocalizationDictionary& tables,
                     const std::function<void(const std::string&)>& add) {
    std::map<std::string, std::string_view> keys;  // key → a language that has it
    // try_emplace keeps the first language met for a key, and that is the one named in the
    // message. The stored views point into `tables`, which must not change while they are in use.
    for (const auto& [language, texts] : tables)
        for (const auto& entry : texts)
            keys.try_emplace(entry.first, language);
    constexpr int Named = 5;
    for (const auto& [language, texts] : tables) {
        std::string named;
        int missing = 0;
        for (const auto& [key, owner] : keys) {
            if (texts.contains(key)) continue;
            // Counts each missing key but names only the first five: with 7 missing, the line ends
            // in "and 2 more".
            if (++missing <= Named)
                named += (missing > 1 ? ", \"" : "\"") + key + "\" (" + std::string(owner) + " has it)";
        }
        if (missing > Named) named += " and " + std::to_string(missing - Named) + " more";
        if (missing > 0)
            add("Localization: " + language + " has no text for " + std::to_string(missing) +
                (missing == 1 ? " key: " : " keys: ") + named);
    }
}
}  // namespace

const LocalizationDictionary& LocalizationCheck::Tables() noexcept {
    return Checked();
}

void LocalizationCheck::CheckTables() {
    // Emptied first, so that after a failed check Tables does not return the result of an earlier
    // one.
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
            // The loop goes on after a broken table, so one run reports them all; whatever was
            // merged is dropped by the throw below.
            add(e.what());
        }
    }
    // Skipped after any other problem, because the keys of a table that failed to load could be
    // reported as missing.
    if (problems.empty()) AddMissingTexts(tables, add);
    if (!problems.empty()) throw ContentError(problems);
    Checked() = std::move(tables);
}

}  // namespace Orrery::Source
