#include "game/ui/MonoSoundToggle.h"

#include "engine/core/FieldTraits.h"
#include "game/services/SoundSettings.h"
#include "game/ui/MonoPanelSettings.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSoundToggle, "Orrery.Source.MonoSoundToggle") {
    type.Field("button", &MonoSoundToggle::button);
    type.Field("label", &MonoSoundToggle::label);
}

void MonoSoundToggle::Setup() {
    if (Button* b = button.Get()) b->OnClick() += Action::Member<&MonoSoundToggle::Toggle>(this);
}

void MonoSoundToggle::HandleEnable() {
    CachedBehaviour::HandleEnable();
    Refresh();
}

void MonoSoundToggle::Toggle() {
    MonoPanelSettings::ToggleMute();
    Refresh();
}

void MonoSoundToggle::Tick(float /*dt*/) {
    // Polled: the M key, the settings panel and the language button change what the label shows.
    if (SoundSettings::Muted() == shownOn || LocalizationManager::Language() != shownLanguage) Refresh();
}

void MonoSoundToggle::Refresh() {
    shownOn = !SoundSettings::Muted();
    shownLanguage = LocalizationManager::Language();
    if (RichTextLabel* l = label.Get())
        l->SetText(LocalizationManager::Localize(shownOn ? "sound_on" : "sound_off"));
}

void MonoSoundToggle::CheckContent(ContentCheck& check) const {
    if (!button.Get()) check.FieldError("button", "the button to tap is not set");
    if (!label.Get()) check.FieldError("label", "the label showing the sound state is not set");
}

}  // namespace Orrery::Source
