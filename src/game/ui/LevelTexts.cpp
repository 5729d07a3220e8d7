/*
 * Turns a level index into what the screens show. Title needs the index alone; Name, SetName and
 * New get a key from the plugged catalogue and localize it on each call, so a caller must ask
 * again after a language change. Par bypasses the catalogue and reads the component on the level's
 * own object.
 */
#include "game/ui/LevelTexts.h"

#include "engine/scene/SceneObject.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelPar.h"
#include "game/ui/DataLevelCatalogue.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

std::string LevelTexts::Title(int levelIndex) {
    // Players count from 1: index 2 fills the format with 3.
    return LocalizationManager::Localize("level_n", {levelIndex + 1});
}

std::string LevelTexts::Name(int levelIndex) {
    const DataLevelCatalogue::Level* level = DataLevelCatalogue::ForLevel(levelIndex);
    return level ? LocalizationManager::Localize(level->nameKey) : std::string();
}

std::string LevelTexts::SetName(int levelIndex) {
    const DataLevelCatalogue::Set* set = DataLevelCatalogue::SetForLevel(levelIndex);
    return set ? LocalizationManager::Localize(set->nameKey) : std::string();
}

std::string LevelTexts::New(int levelIndex) {
    const DataLevelCatalogue::Level* level = DataLevelCatalogue::ForLevel(levelIndex);
    return level ? LocalizationManager::Localize(level->newKey) : std::string();
}

const MonoLevelPar* LevelTexts::Par(int levelIndex) {
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer || levelIndex < 0 || levelIndex >= static_cast<int>(layer->levels.size())) return nullptr;
    const MonoLevelController* ctrl = layer->levels[static_cast<std::size_t>(levelIndex)].levelCtrl.Get();
    // Null stands for a missing controller as well as a missing par.
    return ctrl ? ctrl->Owner().GetComponent<MonoLevelPar>() : nullptr;
}

}  // namespace Orrery::Source
