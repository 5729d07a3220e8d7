#include "game/ui/MonoIntroToggle.h"

#include "engine/core/FieldTraits.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoIntroToggle, "Orrery.Source.MonoIntroToggle") {
    type.Field("button", &MonoIntroToggle::button);
    type.Field("label", &MonoIntroToggle::label);
}

void MonoIntroToggle::Setup() {
    if (Button* b = button.Get()) b->OnClick() += Action::Member<&MonoIntroToggle::Toggle>(this);
}

void MonoIntroToggle::HandleEnable() {
    CachedBehaviour::HandleEnable();
    Refresh();
}

void MonoIntroToggle::Toggle() {
    MonoLevelIntro::SetSkipWonIntros(!MonoLevelIntro::SkipWonIntros());
    Refresh();
}

void MonoIntroToggle::Tick(float /*dt*/) {
    if (LocalizationManager::Language() != shownLanguage) Refresh();
}

void MonoIntroToggle::Refresh() {
    shownLanguage = LocalizationManager::Language();
    if (RichTextLabel* l = label.Get())
        l->SetText(
            LocalizationManager::Localize(MonoLevelIntro::SkipWonIntros() ? "intros_new" : "intros_all"));
}

void MonoIntroToggle::CheckContent(ContentCheck& check) const {
    if (!button.Get()) check.FieldError("button", "the button to tap is not set");
    if (!label.Get()) check.FieldError("label", "the label showing the setting is not set");
}

}  // namespace Orrery::Source
