#include "game/services/SaveSchema.h"

#include "game/camera_input/MonoTutorialUntilDrag.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/services/HapticSettings.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/services/SoundSettings.h"
#include "game/ui/MonoPanelSettings.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

std::span<const SaveSchema::Key> SaveSchema::Keys() noexcept {
    static constexpr Key _keys[] = {
        {ProcessorSaveLoad::tagVersion, SaveValueType::Int},
        {LayerDefault::SaveKeyLastLevelIndex, SaveValueType::Int},
        {LevelProgress::SaveKeyLevelsUnlocked, SaveValueType::Int},
    };
    return _keys;
}

std::span<const SaveSchema::Key> SaveSchema::PreferencesKeys() noexcept {
    static constexpr Key _keys[] = {
        {SoundSettings::SaveKeyEffectsVolume, SaveValueType::Float},
        {SoundSettings::SaveKeyMusicVolume, SaveValueType::Float},
        {SoundSettings::SaveKeyMuted, SaveValueType::Bool},
        {HapticSettings::SaveKeyHaptics, SaveValueType::Bool},
        {MonoPanelSettings::SaveKeyLanguage, SaveValueType::String},
        {MonoTutorialUntilDrag::SaveKeyTutorialDragDone, SaveValueType::Bool},
    };
    return _keys;
}

std::optional<std::string> SaveSchema::TypeProblem(const DataSet& data, std::span<const Key> keys) {
    for (const Key& key : keys) {
        const SaveValue* value = data.Find(key.tag);
        if (value && value->Type() != key.type)
            return TagPlace(data.Origin(), key.tag) + "stored as " + ToString(value->Type()) + ", read as " +
                   ToString(key.type);
    }
    return std::nullopt;
}

std::optional<std::string> SaveSchema::PreferencesProblem(const DataSet& data) {
    return TypeProblem(data, PreferencesKeys());
}

std::optional<std::string> SaveSchema::Problem(const DataSet& data, std::int32_t newestVersion) {
    if (std::optional<std::string> wrongType = TypeProblem(data, Keys())) return wrongType;
    if (const SaveValue* version = data.Find(ProcessorSaveLoad::tagVersion)) {
        const std::int32_t stored = *version->TryGet<std::int32_t>();
        if (stored > newestVersion)
            return TagPlace(data.Origin(), ProcessorSaveLoad::tagVersion) + "version " +
                   std::to_string(stored) + " is newer than " + std::to_string(newestVersion) +
                   ", the newest this game knows";
    }
    return std::nullopt;
}

}  // namespace Orrery::Source
