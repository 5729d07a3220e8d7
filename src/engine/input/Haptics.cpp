/*
 * Holds one unowned pointer to the installed haptics device, null at first, through which pulses
 * are forwarded or dropped.
 */
#include "engine/input/Haptics.h"

namespace Orrery::Engine {

namespace {
IHaptics*& Installed() noexcept {
    static IHaptics* haptics = nullptr;
    return haptics;
}
}  // namespace

IHaptics* Haptics::Active() noexcept {
    return Installed();
}

void Haptics::Pulse(float strength, int milliseconds) noexcept {
    if (IHaptics* haptics = Installed()) haptics->Pulse(strength, milliseconds);
}

// Returning the previous device lets the caller put it back later.
IHaptics* Haptics::SetDevice(IHaptics* haptics) noexcept {
    IHaptics* previous = Installed();
    Installed() = haptics;
    return previous;
}

}  // namespace Orrery::Engine
