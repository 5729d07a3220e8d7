#include "game/core/LevelProgress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/storage/DataSet.h"
#include "game/core/LayerDefault.h"
#include "game/services/SaveGuard.h"
#include "game/services/SaveLog.h"

namespace Orrery::Source {

using Engine::DataSet;

namespace {

/// The highest level number (1-based) with a best time in `data`: every won level has one.
std::int64_t HighestWon(const DataSet& data) {
    std::int64_t highest = 0;
    const std::string_view prefix = LevelProgress::SaveKeyBestTime;
    for (const auto& [tag, value] : data) {
        if (!tag.starts_with(prefix) || tag.size() == prefix.size() || tag.size() - prefix.size() > 9 ||
            !value.TryGet<float>())
            continue;
        std::int64_t number = 0;
        for (const char c : std::string_view(tag).substr(prefix.size()))
            number = c >= '0' && c <= '9' && number >= 0 ? number * 10 + (c - '0') : -1;
        highest = std::max(highest, number);
    }
    return highest;
}

/// The number of levels of the game being played; 0 when no game layer knows it.
std::int64_t LevelCount() {
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    return layer ? static_cast<std::int64_t>(layer->levels.size()) : 0;
}

}  // namespace

std::string LevelProgress::Key(std::string_view prefix, int levelIndex) {
    return std::string(prefix) + std::to_string(levelIndex + 1);
}

int LevelProgress::UnlockedCount() {
    const DataSet data = SaveGuard::LoadAll();
    std::int64_t unlocked = 1;
    if (data.Contains(SaveKeyLevelsUnlocked)) {
        unlocked = SaveGuard::Value<std::int32_t>(data, SaveKeyLevelsUnlocked, 1);
    } else {
        // Saves from before progress was kept: the player got as far as the saved level. The count is
        // written at once, since the saved index changes with the next level chosen.
        const std::int64_t last =
            SaveGuard::Value<std::int32_t>(data, LayerDefault::SaveKeyLastLevelIndex, 0);
        unlocked = std::clamp<std::int64_t>(last + 1, 1, std::numeric_limits<std::int32_t>::max());
        SaveGuard::Save<std::int32_t>(SaveKeyLevelsUnlocked, static_cast<std::int32_t>(unlocked));
    }
    // A won level always unlocks the next one, whatever the count says.
    unlocked = std::max({unlocked, HighestWon(data) + 1, std::int64_t{1}});
    const std::int64_t levels = LevelCount();
    if (levels > 0 && unlocked > levels) {
        // Beyond the levels there are: kept as the level count, said once (the count is stored).
        SaveLog::Warning(Engine::TagPlace(ProcessorSaveLoad::filenameLocal, SaveKeyLevelsUnlocked) +
                         std::to_string(unlocked) + " is beyond the " + std::to_string(levels) +
                         " levels; kept as " + std::to_string(levels));
        unlocked = levels;
        SaveGuard::Save<std::int32_t>(SaveKeyLevelsUnlocked, static_cast<std::int32_t>(unlocked));
    }
    return static_cast<int>(unlocked);
}

bool LevelProgress::IsUnlocked(int levelIndex) {
    return levelIndex >= 0 && levelIndex < UnlockedCount();
}

float LevelProgress::BestTime(int levelIndex) {
    return SaveGuard::Load<float>(Key(SaveKeyBestTime, levelIndex), -1.0f);
}

int LevelProgress::Stars(int levelIndex) {
    return SaveGuard::Load<std::int32_t>(Key(SaveKeyStars, levelIndex), 0);
}

bool LevelProgress::HintShown(int levelIndex) {
    return SaveGuard::Load<bool>(Key(SaveKeyHintShown, levelIndex), false);
}

void LevelProgress::RecordHint(int levelIndex) {
    if (!HintShown(levelIndex)) SaveGuard::Save<bool>(Key(SaveKeyHintShown, levelIndex), true);
}

bool LevelProgress::StarsWithHint(int levelIndex) {
    return SaveGuard::Load<bool>(Key(SaveKeyStarsWithHint, levelIndex), false);
}

int LevelProgress::RecordWin(int levelIndex, float seconds, int stars) {
    // Best time, stars, hint and unlock go in one write: a crash can keep all of the win or none of it.
    const DataSet data = SaveGuard::LoadAll();
    DataSet win(data.Origin());
    const std::string bestKey = Key(SaveKeyBestTime, levelIndex);
    const float best = SaveGuard::Value<float>(data, bestKey, -1.0f);
    if (best < 0.0f || seconds < best) win.Set(bestKey, seconds);
    const std::string hintKey = Key(SaveKeyHintShown, levelIndex);
    const bool hinted = SaveGuard::Value<bool>(data, hintKey, false);
    const int earned = hinted ? std::min(stars, MaxStarsAfterHint) : stars;
    const std::string starsKey = Key(SaveKeyStars, levelIndex);
    const int kept = SaveGuard::Value<std::int32_t>(data, starsKey, 0);
    if (earned > kept) win.Set(starsKey, earned);
    // The mark follows the stars kept: set by a hinted win that sets them, cleared by a win without a
    // hint that matches them.
    const bool sets = best < 0.0f || earned > kept;
    if (sets || (!hinted && earned >= kept)) win.Set(Key(SaveKeyStarsWithHint, levelIndex), hinted && sets);
    if (hinted) win.Set(hintKey, false);
    // Written on every win, so that the count also stops following the saved level index.
    std::int64_t unlocked = std::max<std::int64_t>(UnlockedCount(), std::int64_t{levelIndex} + 2);
    if (const std::int64_t levels = LevelCount(); levels > 0) unlocked = std::min(unlocked, levels);
    win.Set(SaveKeyLevelsUnlocked, static_cast<std::int32_t>(unlocked));
    SaveGuard::SaveAll(win);
    return earned;
}

}  // namespace Orrery::Source
