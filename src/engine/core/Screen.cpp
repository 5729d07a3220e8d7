/*
 * Keeps one process-wide screen state, created on first use, and derives the safe area from it.
 */
#include "engine/core/Screen.h"

namespace Orrery::Engine {

ScreenState& Screen::State() noexcept {
    static ScreenState state;
    return state;
}

Rect Screen::SafeArea() noexcept {
    const ScreenState& s = State();
    // With 1080 x 1920, a top inset of 100 and a bottom one of 60, the result starts at y = 60 and
    // is 1760 high.
    const int width = s.width - s.insets.left - s.insets.right;
    const int height = s.height - s.insets.top - s.insets.bottom;
    return Rect{static_cast<float>(s.insets.left), static_cast<float>(s.insets.bottom),
                static_cast<float>(width > 0 ? width : 0), static_cast<float>(height > 0 ? height : 0)};
}

void Screen::SetOrientation(ScreenOrientation orientation) noexcept {
    ScreenState& s = State();
    s.requested = orientation;
    s.orientationRequested = true;
    // AutoRotation names no actual orientation, so the current one stays.
    if (orientation != ScreenOrientation::AutoRotation) s.orientation = orientation;
}

}  // namespace Orrery::Engine
