#pragma once
// The player's progress through the levels, kept in the save file next to "LastLevelIndex": how many
// levels are unlocked ("LevelsUnlocked"), and per level (1-based N) the best winning time in seconds
// ("LevelBestTimeN") and the most stars earned ("LevelStarsN"). A save without "LevelsUnlocked" (every
// save written before progress existed) unlocks the levels up to the saved level index.
//
// Hints: once the level's solution was shown ("LevelHintShownN", until the next win) a win earns at
// most two stars, and "LevelStarsWithHintN" says whether the stars kept came from such a win (the level
// select marks those levels). A later win without a hint that earns as many stars clears the mark.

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
    static constexpr std::string_view SaveKeyHintShown = "LevelHintShown";
    static constexpr std::string_view SaveKeyStarsWithHint = "LevelStarsWithHint";
    /// The most stars a win after a hint earns.
    static constexpr int MaxStarsAfterHint = 2;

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
    /// A hint was shown on the level since it was last won.
    static bool HintShown(int levelIndex);
    /// Remembers that a hint was shown on the level, so that its next win earns at most
    /// MaxStarsAfterHint stars, in this launch or a later one. Writes only when it is news.
    static void RecordHint(int levelIndex);
    /// The stars kept for the level were earned by a win after a hint.
    static bool StarsWithHint(int levelIndex);
    /// Records a win of `stars` against the par: keeps the better time and the more stars, unlocks the
    /// next level and settles the hint (see above), all in one write of the save file. Returns the stars
    /// the win earns: `stars`, or at most MaxStarsAfterHint after a hint.
    static int RecordWin(int levelIndex, float seconds, int stars);

  private:
    static std::string Key(std::string_view prefix, int levelIndex);
};

}  // namespace Orrery::Source
