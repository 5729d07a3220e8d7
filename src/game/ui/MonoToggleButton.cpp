/*
 * Shared behaviour of a button that flips a two-state setting, with the setting itself left to the
 * derived class through IsOn, Flip, KeyOn and KeyOff. A tap runs Toggle, which flips and then
 * refreshes the label; enabling refreshes it too, and Tick does so when the state or language no
 * longer matches what was last written.
 */
#include "game/ui/MonoToggleButton.h"

#include "engine/core/FieldTraits.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoToggleButton, "Orrery.Source.MonoToggleButton") {
    type.Field("button", &MonoToggleButton::button);
    type.Field("label", &MonoToggleButton::label);
}

void MonoToggleButton::Setup() {
    if (Button* b = button.Get()) b->OnClick() += Action::Member<&MonoToggleButton::Toggle>(this);
}

void MonoToggleButton::HandleEnable() {
    CachedBehaviour::HandleEnable();
    Refresh();
}

void MonoToggleButton::Toggle() {
    Flip();
    // Has to follow Flip, since Refresh reads the new state back through IsOn.
    Refresh();
}

void MonoToggleButton::Tick(float /*dt*/) {
    // Polled: keys and other panels change the setting too.
    if (IsOn() != shownOn || LocalizationManager::Language() != shownLanguage) Refresh();
}

void MonoToggleButton::Refresh() {
    // Recorded before the label is looked up, so a missing label does not make Tick refresh every
    // frame.
    shownOn = IsOn();
    shownLanguage = LocalizationManager::Language();
    if (RichTextLabel* l = label.Get())
        l->SetText(LocalizationManager::Localize(shownOn ? KeyOn() : KeyOff()));
}

void MonoToggleButton::CheckContent(ContentCheck& check) const {
    if (!button.Get()) check.FieldError("button", "the button to tap is not set");
    if (!label.Get()) check.FieldError("label", "the label showing the setting is not set");
}

}  // namespace Orrery::Source
