#pragma once
// The player's own levels, kept in the save folder under "my-levels/": one level file each, named by
// its number ("my-levels/3.json"), and a proven level's solution beside it ("my-levels/3.solution.json",
// where orrery-sim --level finds it too), written atomically as every save is. A file is read back through
// the same checks as any level file (JSON, then the editor's own reading of it; the loader checks the
// rest when it is played), and one that fails names its file and place and is listed with its problem:
// it is kept, never overwritten by a new level, and the others are unharmed.

#include <filesystem>
#include <string>
#include <vector>

#include "game/editor/EditorLevel.h"
#include "game/levelgen/PieceLibrary.h"

namespace Orrery::Source {

class MyLevels {
  public:
    /// The folder, inside the save folder, the levels live in.
    static constexpr const char* Folder = "my-levels";

    struct Entry {
        int number = 0;
        /// "my-levels/3.json".
        std::string file;
        /// Empty when it reads; otherwise the problem, naming the file and the place.
        std::string problem;
    };

    explicit MyLevels(std::filesystem::path saveFolder, PieceLibrary pieces);

    /// Every level file, by number. Files that are not a level's ("notes.txt", a half-written temporary)
    /// are not listed.
    std::vector<Entry> List() const;
    /// Reads level `number`. ContentError naming the file and the place when it is missing or is not a
    /// level the editor can open; StorageError when it cannot be read.
    EditorLevel Load(int number) const;
    /// The level file's text, for playing it.
    std::string Text(int number) const;
    /// The solution script of level `number`, or empty when it has none (it is not proven).
    std::string Solution(int number) const;
    /// Writes `level` as level `number`, replacing it; 0 for a new number (one above the highest there,
    /// readable or not). A proven level's `solution` is written beside it; an unproven level keeps none.
    /// Returns the number. StorageError when it cannot be written: the old file stays.
    int Save(const EditorLevel& level, int number = 0, const std::string& solution = "");
    /// A copy of level `number` (and its solution) under a new number, which is returned.
    int Duplicate(int number);
    /// Removes level `number` and its solution; false when there was no level.
    bool Delete(int number);

    /// The file of level `number`, relative to the save folder.
    static std::string FileOf(int number);

  private:
    std::filesystem::path PathOf(int number) const;
    std::filesystem::path SolutionPathOf(int number) const;
    int NextNumber() const;

    std::filesystem::path saveFolder_;
    PieceLibrary pieces_;
};

}  // namespace Orrery::Source
