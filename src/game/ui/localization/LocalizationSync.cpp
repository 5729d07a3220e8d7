/*
 * Turns a LocalizationChanged event into a SetCurFont call, so FontChanged listeners follow a
 * language change through this component.
 */
#include "game/ui/localization/LocalizationSync.h"

#include "engine/content/Resources.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(LocalizationSync, "Orrery.Source.LocalizationSync") {
    type.Field("dicLangFont", &LocalizationSync::dicLangFont);
    type.Field("defaultFont", &LocalizationSync::defaultFont);
}

LocalizationSync::LocalizationSync() {
    // Subscribed for the component's life; the handle-bound delegate goes quiet once it is destroyed.
    LocalizationManager::LocalizationChanged() +=
        Action::Member<&LocalizationSync::OnLocalizationChangedHandler>(this);
}

void LocalizationSync::OnLocalizationChangedHandler() {
    // A lookup that loads the tables announces "English" before the locale's language, so
    // dicLangFont or defaultFont has to cover "English" too.
    const auto it = dicLangFont.find(LocalizationManager::Language());
    // Throwing before SetCurFont leaves the previous font in place.
    if (it == dicLangFont.end() && defaultFont.empty())
        throw KeyNotFoundError(ToString() + ": no font for the language \"" +
                               LocalizationManager::Language() + "\"");
    // With no entry for "French" and defaultFont "Base", this loads "Fonts/Base".
    LocalizationManager::SetCurFont(
        Resources::TryLoad<Font>("Fonts/" + (it == dicLangFont.end() ? defaultFont : it->second)));
}

}  // namespace Orrery::Source
