/*
 * Restores the saved settings at set-up, then lets two buttons change them while the game runs.
 * Each button handler works the same way: read the current value, work out the next, hand it to
 * the service that owns it, and rewrite the labels. No setting is stored in the panel itself, so
 * the labels are worked out anew from the services each time.
 */
#include "game/ui/MonoPanelSettings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/services/AccessSettings.h"
#include "game/services/HapticSettings.h"
#include "game/services/ProcessorDebug.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/services/SaveGuard.h"
#include "game/services/SoundSettings.h"
#include "game/ui/localization/LocalizationLanguages.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoPanelSettings, "Orrery.Source.MonoPanelSettings") {
    type.Field("panel", &MonoPanelSettings::panel);
    type.Field("buttonSound", &MonoPanelSettings::buttonSound);
    type.Field("buttonLanguage", &MonoPanelSettings::buttonLanguage);
}

namespace {
// Rounds instead of cutting off: 0.666 gives 67%, not 66%.
std::string Percent(float volume) {
    return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
}

// A missing button, child or label is skipped silently, so a scene may leave out either button.
void SetLabel(const Handle<Button>& button, const std::string& text) {
    const Button* b = button.Get();
    if (!b) return;
    if (Transform* child = b->GetTransform().Find("Label"))
        if (RichTextLabel* label = child->Owner().GetComponent<RichTextLabel>()) label->SetText(text);
}
}  // namespace

void MonoPanelSettings::Setup() {
    // Loaded first, because the log line and the labels below read these values.
    SoundSettings::Load();
    HapticSettings::Load();
    AccessSettings::Load();
    // An empty value skips the whole block and leaves the language to the localization's own
    // choice.
    const std::string language = SaveGuard::LoadPP<std::string>(SaveKeyLanguage, "");
    if (!language.empty()) {
        // The first text looked up picks the system's language; the saved one replaces it while the
        // tables still have it.
        LocalizationManager::Localize("title");
        const std::vector<std::string>& languages = LocalizationManager::Languages();
        // A language the tables lack is only reported; the saved value is not overwritten, so it
        // applies again if the tables regain it.
        if (std::find(languages.begin(), languages.end(), language) != languages.end())
            LocalizationManager::SetLanguage(language);
        else
            ProcessorDebug::LogWarning(this, "Settings: the saved language \"" + language +
                                                 "\" is not in the translation tables; playing in " +
                                                 LocalizationManager::Language());
    }
    ProcessorDebug::Log(this, "Settings: sound " + Percent(SoundSettings::EffectsVolume()) + ", language " +
                                  LocalizationManager::Language() + ", music " +
                                  Percent(SoundSettings::MusicVolume()) +
                                  (SoundSettings::Muted() ? ", muted" : ", not muted"));
    if (Button* b = buttonSound.Get())
        b->OnClick() += Action::Member<&MonoPanelSettings::StepSoundVolume>(this);
    if (Button* b = buttonLanguage.Get())
        b->OnClick() += Action::Member<&MonoPanelSettings::SwitchLanguage>(this);
    // Rewrites the labels at every opening, so changes made elsewhere since the last one are
    // shown.
    if (MonoPanel* p = panel.Get()) p->OnPanelShow() += Action::Member<&MonoPanelSettings::Refresh>(this);
    Refresh();
}

void MonoPanelSettings::StepSoundVolume() {
    const float now = SoundSettings::EffectsVolume();
    // Compares against ranges, not exact steps, so a volume between the steps still moves on: 0.8
    // goes to 0.5, 0.3 goes to 0, and 0 goes to 1.
    SoundSettings::SetEffectsVolume(now > 0.75f ? 0.5f : (now > 0.0f ? 0.0f : 1.0f));
    Refresh();
}

// Static, so it works without a panel at hand; it therefore leaves the labels as they are.
void MonoPanelSettings::ToggleMute() {
    SoundSettings::SetMuted(!SoundSettings::Muted());
}

void MonoPanelSettings::SwitchLanguage() {
    const std::string next =
        LocalizationLanguages::After(LocalizationManager::Languages(), LocalizationManager::Language());
    SaveGuard::SavePP<std::string>(SaveKeyLanguage, next);
    // Must come before the refresh, which looks its texts up in the current language.
    LocalizationManager::SetLanguage(next);
    Refresh();
}

void MonoPanelSettings::Refresh() {
    const float volume = SoundSettings::EffectsVolume();
    SetLabel(buttonSound, volume > 0.0f
                              ? LocalizationManager::Localize("sound_volume", {std::lround(volume * 100.0f)})
                              : LocalizationManager::Localize("sound_off"));
    // Looked up in the current language, so each language's table supplies the text shown for it.
    SetLabel(buttonLanguage, LocalizationManager::Localize("language_name"));
}

}  // namespace Orrery::Source
