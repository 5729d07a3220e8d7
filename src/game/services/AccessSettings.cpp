/*
 * Keeps three switches in one in-memory state that the getters read without touching the store. A
 * setter updates that state, saves it, then applies the text scale and raises Changed; Load fills
 * all three before applying once. Until Load runs, everything reads as off.
 */
#include "game/services/AccessSettings.h"

#include "engine/ui/BestFitText.h"
#include "game/services/SaveGuard.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {
struct State {
    bool reduceMotion = false;
    bool largerText = false;
    bool leftHanded = false;
};
State& Current() noexcept {
    static State state;
    return state;
}

void Apply() {
    BestFitText::SetTextScale(Current().largerText ? AccessSettings::LargerTextScale : 1.0f,
                              AccessSettings::LargerTextBelow);
    AccessSettings::Changed().Invoke();
}

// The member pointer picks the switch, so all setters share one order: listeners of Changed
// already see the new value.
void Set(bool State::*setting, std::string_view key, bool on) {
    Current().*setting = on;
    SaveGuard::SavePP<bool>(key, on);
    Apply();
}
}  // namespace

bool AccessSettings::ReduceMotion() noexcept {
    return Current().reduceMotion;
}
bool AccessSettings::LargerText() noexcept {
    return Current().largerText;
}
bool AccessSettings::LeftHanded() noexcept {
    return Current().leftHanded;
}
void AccessSettings::SetReduceMotion(bool on) {
    Set(&State::reduceMotion, SaveKeyReduceMotion, on);
}
void AccessSettings::SetLargerText(bool on) {
    Set(&State::largerText, SaveKeyLargerText, on);
}
void AccessSettings::SetLeftHanded(bool on) {
    Set(&State::leftHanded, SaveKeyLeftHanded, on);
}

void AccessSettings::Load() {
    Current().reduceMotion = SaveGuard::LoadPP<bool>(SaveKeyReduceMotion, false);
    Current().largerText = SaveGuard::LoadPP<bool>(SaveKeyLargerText, false);
    Current().leftHanded = SaveGuard::LoadPP<bool>(SaveKeyLeftHanded, false);
    Apply();
}

Event<>& AccessSettings::Changed() noexcept {
    static Event<> event;
    return event;
}

// Changed is not raised and its subscribers stay; stored preferences are untouched, so a later
// Load brings them back.
void AccessSettings::Reset() {
    Current() = State{};
    BestFitText::SetTextScale(1.0f);
}

}  // namespace Orrery::Source
