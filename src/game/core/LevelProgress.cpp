#include "game/core/LevelProgress.h"

#include <algorithm>

#include "game/core/LayerDefault.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/services/SaveGuard.h"

namespace Orrery::Source {

std::string LevelProgress::Key(std::string_view prefix, int levelIndex) {
    return std::string(prefix) + std::to_string(levelIndex + 1);
}

int LevelProgress::UnlockedCount() {
    if (ProcessorSaveLoad::Exists(SaveKeyLevelsUnlocked))
        return std::max<std::int32_t>(1, ProcessorSaveLoad::Load<std::int32_t>(SaveKeyLevelsUnlocked));
    // Saves from before progress was kept: the player got as far as the saved level. The count is
    // written at once, since the saved index changes with the next level chosen.
    const std::int32_t last = SaveGuard::Load<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, 0);
    const std::int32_t unlocked = std::max<std::int32_t>(1, last + 1);
    SaveGuard::Save<std::int32_t>(SaveKeyLevelsUnlocked, unlocked);
    return unlocked;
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

void LevelProgress::RecordWin(int levelIndex, float seconds, int stars) {
    const float best = BestTime(levelIndex);
    if (best < 0.0f || seconds < best) SaveGuard::Save<float>(Key(SaveKeyBestTime, levelIndex), seconds);
    if (stars > Stars(levelIndex)) SaveGuard::Save<std::int32_t>(Key(SaveKeyStars, levelIndex), stars);
    // Written on every win, so that the count also stops following the saved level index.
    const int unlocked = std::max(UnlockedCount(), levelIndex + 2);
    SaveGuard::Save<std::int32_t>(SaveKeyLevelsUnlocked, unlocked);
}

}  // namespace Orrery::Source
