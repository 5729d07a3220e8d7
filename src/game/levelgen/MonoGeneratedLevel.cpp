/*
 * Registers the component with no authored fields and resolves its title on each call, so it
 * follows the current language.
 */
#include "game/levelgen/MonoGeneratedLevel.h"

#include "engine/core/FieldTraits.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

ORRERY_DEFINE_TYPE(MonoGeneratedLevel, "Orrery.Source.MonoGeneratedLevel") {}

std::string MonoGeneratedLevel::Title() const {
    return LocalizationManager::Localize(titleKey, {titleArgument});
}

}  // namespace Orrery::Source
