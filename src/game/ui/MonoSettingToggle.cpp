/*
 * Joins one on/off setting, picked by `setting`, to a button and a label. No copy of the setting
 * decides anything: On reads the service each time, and Toggle writes the opposite back to the
 * same service. Refresh then writes the label and remembers the state and language it used, which
 * Tick compares with the live values to catch changes made elsewhere.
 */
#include "game/ui/MonoSettingToggle.h"

#include "engine/core/FieldTraits.h"
#include "game/services/AccessSettings.h"
#include "game/services/HapticSettings.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSettingToggle, "Orrery.Source.MonoSettingToggle") {
    type.Field("setting", &MonoSettingToggle::setting);
    type.Field("button", &MonoSettingToggle::button);
    type.Field("label", &MonoSettingToggle::label);
    type.Field("onKey", &MonoSettingToggle::onKey);
    type.Field("offKey", &MonoSettingToggle::offKey);
}

// Each case here needs its counterpart in Toggle; a setting added to one switch only would be
// shown but not changed, or changed but not shown.
bool MonoSettingToggle::On() const noexcept {
    switch (setting) {
        case Setting::Haptics:
            return HapticSettings::Enabled();
        case Setting::ReduceMotion:
            return AccessSettings::ReduceMotion();
        case Setting::LargerText:
            return AccessSettings::LargerText();
        case Setting::LeftHanded:
            return AccessSettings::LeftHanded();
    }
    // Reached when `setting` holds a number outside the enum. Toggle's switch then matches nothing
    // either, so a tap leaves the services alone.
    return false;
}

void MonoSettingToggle::Setup() {
    if (Button* b = button.Get()) b->OnClick() += Action::Member<&MonoSettingToggle::Toggle>(this);
}

void MonoSettingToggle::HandleEnable() {
    CachedBehaviour::HandleEnable();
    Refresh();
}

void MonoSettingToggle::Toggle() {
    const bool on = !On();
    switch (setting) {
        case Setting::Haptics:
            HapticSettings::SetEnabled(on);
            break;
        case Setting::ReduceMotion:
            AccessSettings::SetReduceMotion(on);
            break;
        case Setting::LargerText:
            AccessSettings::SetLargerText(on);
            break;
        case Setting::LeftHanded:
            AccessSettings::SetLeftHanded(on);
            break;
    }
    // Updates the label at once instead of on the next Tick.
    Refresh();
}

void MonoSettingToggle::Tick(float /*dt*/) {
    if (On() != shownOn || LocalizationManager::Language() != shownLanguage) Refresh();
}

// State and language are recorded even without a label, so Tick does not call this again every
// frame.
void MonoSettingToggle::Refresh() {
    shownOn = On();
    shownLanguage = LocalizationManager::Language();
    if (RichTextLabel* l = label.Get()) l->SetText(LocalizationManager::Localize(shownOn ? onKey : offKey));
}

void MonoSettingToggle::CheckContent(ContentCheck& check) const {
    if (!button.Get()) check.FieldError("button", "the button to tap is not set");
    if (!label.Get()) check.FieldError("label", "the label showing the setting is not set");
    // Reports one key at a time: with both empty, onKey is named first and offKey shows up once
    // onKey is filled in.
    if (onKey.empty() || offKey.empty())
        check.FieldError(onKey.empty() ? "onKey" : "offKey", "the label's localization key is not set");
}

}  // namespace Orrery::Source
