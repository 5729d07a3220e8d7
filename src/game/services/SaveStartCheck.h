#pragma once
// The save service's check of "saves.txt" and of the preferences store at start, so that no file can
// make every launch fail and no odd value costs more than itself:
// - a file that cannot be read at all (not a regular file, a link that loops, too large, not JSON) is
//   moved aside and the game starts without it;
// - otherwise each key is read on its own against SaveSchema: a value that cannot be read, has another
//   type or is out of range gets its default or its clamp with one line each, the rest loads, and a
//   copy of the original is kept aside (once: the repaired file is sound);
// - a save from a newer version of the game is kept as it is (no migration stage runs on it), and its
//   keys this game does not know stay in it as the game writes; if it holds values this game cannot
//   keep, the game plays without saving and says so.
// Nothing is checked when the store may not write (another instance holds the save folder).

#include <cstdint>

namespace Orrery::Source {

class SaveStartCheck {
  public:
    SaveStartCheck() = delete;

    /// Runs the check of both files; `newestVersion` is the newest save version this game knows.
    static void Run(std::int32_t newestVersion);

  private:
    static void CheckSaveFile(std::int32_t newestVersion);
    static void CheckPreferences();
};

}  // namespace Orrery::Source
