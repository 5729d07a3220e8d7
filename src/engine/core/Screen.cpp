/*
 * Keeps the one screen state shared by the whole program and records orientation requests in it
 * for the platform to pick up.
 */
#include "engine/core/Screen.h"

namespace Orrery::Engine {

ScreenState& Screen::State() noexcept {
    static ScreenState state;
    return state;
}

void Screen::SetOrientation(ScreenOrientation orientation) noexcept {
    ScreenState& s = State();
    s.requested = orientation;
    s.orientationRequested = true;
    // AutoRotation is recorded as a request but names no actual position, so the previous
    // orientation stays readable.
    if (orientation != ScreenOrientation::AutoRotation) s.orientation = orientation;
}

}  // namespace Orrery::Engine
