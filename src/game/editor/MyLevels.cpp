/*
 * Stores numbered levels as files in one folder, with no index beside them: the file names alone
 * say which levels exist, so listing and numbering both scan the folder through NumberOf. Loading
 * goes from the file's text through JSON to an EditorLevel, and a failure at any step is an
 * exception. Save settles whether the level counts as proven before it writes the level file, and
 * Duplicate is a load followed by a save.
 */
#include "game/editor/MyLevels.h"

#include <algorithm>
#include <charconv>

#include "engine/content/ContentLimits.h"
#include "engine/content/ContentProblems.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Errors.h"
#include "engine/storage/AtomicFile.h"
#include "game/editor/EditorLevelFile.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {

/// The number of a level file's name ("3.json"), or 0 when it is not one.
int NumberOf(const std::string& name) {
    if (!name.ends_with(".json") || AtomicFile::IsTemporaryName(name)) return 0;
    const std::string stem = name.substr(0, name.size() - 5);
    int number = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    // The whole stem must be the number: "3.solution" stops after the 3 and is refused, which
    // keeps solutions out of the list. "03" is refused because PathOf would build "3.json" for it.
    // An empty stem already fails in from_chars, so stem[0] is not read then.
    if (error != std::errc() || end != stem.data() + stem.size() || number <= 0 || stem[0] == '0') return 0;
    return number;
}

}  // namespace

MyLevels::MyLevels(std::filesystem::path saveFolder, PieceLibrary pieces)
    : saveFolder_(std::move(saveFolder)), pieces_(std::move(pieces)) {}

std::string MyLevels::FileOf(int number) {
    return std::string(Folder) + "/" + std::to_string(number) + ".json";
}

std::filesystem::path MyLevels::PathOf(int number) const {
    return saveFolder_ / Folder / (std::to_string(number) + ".json");
}

std::filesystem::path MyLevels::SolutionPathOf(int number) const {
    return saveFolder_ / Folder / (std::to_string(number) + ".solution.json");
}

std::vector<MyLevels::Entry> MyLevels::List() const {
    std::vector<Entry> entries;
    std::error_code error;
    // With the error code, a folder that cannot be opened, such as before the first save, gives an
    // empty list instead of an exception.
    for (const auto& item : std::filesystem::directory_iterator(saveFolder_ / Folder, error)) {
        const int number = NumberOf(item.path().filename().string());
        if (number == 0) continue;
        Entry entry{number, FileOf(number), {}};
        try {
            // Loaded only to see whether it throws; the level itself is dropped.
            Load(number);
        } catch (const std::exception& e) {
            entry.problem = e.what();
        }
        entries.push_back(std::move(entry));
    }
    // Directory order is unspecified, so the entries are sorted by number.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.number < b.number; });
    return entries;
}

std::string MyLevels::Text(int number) const {
    const std::optional<std::string> text = AtomicFile::Read(PathOf(number), ContentLimits::maxFileBytes);
    if (!text) throw ContentError(ContentProblems::Line(FileOf(number), "/", "missing file"));
    return *text;
}

EditorLevel MyLevels::Load(int number) const {
    const std::string file = FileOf(number);
    const nlohmann::json json = JsonFile::Read(Text(number), file);
    EditorLevel level;
    std::string where, why;
    if (!EditorLevelFile::Read(json, level, where, why))
        throw ContentError(ContentProblems::Line(file, where, why));
    return level;
}

// Looks at names only, so an unreadable level still holds its number. Gaps are not filled: with 1
// and 4 there, the next is 5; with an empty or missing folder it is 1.
int MyLevels::NextNumber() const {
    int highest = 0;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(saveFolder_ / Folder, error))
        highest = std::max(highest, NumberOf(item.path().filename().string()));
    return highest + 1;
}

std::string MyLevels::Solution(int number) const {
    // A missing solution and an empty one look the same to the caller.
    return AtomicFile::Read(SolutionPathOf(number), ContentLimits::maxFileBytes).value_or("");
}

int MyLevels::Save(const EditorLevel& level, int number, const std::string& solution) {
    if (number <= 0) number = NextNumber();
    // The solution goes first: a level file never claims a par without its solution beside it.
    EditorLevel kept = level;
    // Both a par and a solution are needed. With just one of them the level is saved as unproven:
    // its par becomes 0 and any earlier solution file is removed.
    if (kept.par > 0 && !solution.empty()) {
        AtomicFile::Write(SolutionPathOf(number), solution);
    } else {
        AtomicFile::Remove(SolutionPathOf(number));
        kept.par = 0;
    }
    AtomicFile::Write(PathOf(number),
                      EditorLevelFile::Text(kept, pieces_, "My level " + std::to_string(number)));
    return number;
}

int MyLevels::Duplicate(int number) {
    // Number 0 makes Save pick a new one. Load throws before anything is written if the original
    // does not read.
    return Save(Load(number), 0, Solution(number));
}

bool MyLevels::Delete(int number) {
    const bool removed = AtomicFile::Remove(PathOf(number));
    // Done even when there was no level file, so a solution left alone goes too; the return value
    // speaks for the level file only.
    AtomicFile::Remove(SolutionPathOf(number));
    return removed;
}

}  // namespace Orrery::Source
