#pragma once
// The player's progress through the levels, kept in the save file next to "LastLevelIndex": how many
// levels are unlocked ("LevelsUnlocked"), and per level (1-based N) the best winning time in seconds
// ("LevelBestTimeN") and the most stars earned ("LevelStarsN"). A save without "LevelsUnlocked" (every
// save written before progress existed) unlocks the levels up to the saved level index.

#include <cstdint>
#include <string>
#include <string_view>

namespace Orrery::Source {

class LevelProgress {
  public:
    LevelProgress() = delete;

    static constexpr std::string_view SaveKeyLevelsUnlocked = "LevelsUnlocked";
    static constexpr std::string_view SaveKeyBestTime = "LevelBestTime";
    static constexpr std::string_view SaveKeyStars = "LevelStars";

    /// Number of unlocked levels counted from the first; at least 1, at most the game's levels, and past
    /// every won level. Writes "LevelsUnlocked" from the saved level index when the save has none yet. A
    /// save that cannot be read gives 1 (logged), never an error.
    static int UnlockedCount();
    /// Level `levelIndex` (0-based) may be played: the first always, any other once the one before it
    /// was won.
    static bool IsUnlocked(int levelIndex);
    /// Best winning time of the level in seconds, or a negative value when it was never won.
    static float BestTime(int levelIndex);
    /// Most stars earned on the level (0 when never won or when it has no par).
    static int Stars(int levelIndex);
    /// Records a win: keeps the better time and the more stars, and unlocks the next level, all in one
    /// write of the save file.
    static void RecordWin(int levelIndex, float seconds, int stars);

  private:
    static std::string Key(std::string_view prefix, int levelIndex);
};

}  // namespace Orrery::Source
