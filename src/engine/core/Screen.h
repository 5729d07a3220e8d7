#pragma once
// The screen: size in pixels and orientation. The platform reports the current values every frame and
// applies a requested orientation when it can.

#include "engine/core/Reflection.h"

namespace Orrery::Engine {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

struct ScreenState {
    int width = 1080;
    int height = 1920;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    /// Set by game code; the platform turns the screen and clears it.
    bool orientationRequested = false;
    ScreenOrientation requested = ScreenOrientation::Portrait;
};

class Screen {
  public:
    static ScreenState& State() noexcept;
    static int Width() noexcept { return State().width; }
    static int Height() noexcept { return State().height; }
    static ScreenOrientation Orientation() noexcept { return State().orientation; }
    /// Requests an orientation. The current orientation reads the new value at once; the platform turns
    /// the window or display at the next frame.
    static void SetOrientation(ScreenOrientation orientation) noexcept;
    static void Reset() noexcept { State() = ScreenState{}; }
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::ScreenOrientation, {"Unknown", 0}, {"Portrait", 1},
                  {"PortraitUpsideDown", 2}, {"LandscapeLeft", 3}, {"LandscapeRight", 4}, {"AutoRotation", 5})
