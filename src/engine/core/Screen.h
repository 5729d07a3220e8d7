#pragma once
// The screen: size in pixels, the safe area and orientation. The platform reports the current values
// every frame and applies a requested orientation when it can.

#include "engine/core/Rect.h"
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

/// Pixels along each edge of the screen that the device keeps for itself (a notch, rounded corners, a
/// home indicator): drawn on, but nothing the player must read or touch belongs there.
struct ScreenInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

struct ScreenState {
    int width = 1080;
    int height = 1920;
    ScreenInsets insets;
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
    /// The part of the screen inside the insets, in pixels with (0, 0) at the bottom left; the whole
    /// screen without insets, never less than empty when the insets overlap.
    static Rect SafeArea() noexcept;
    /// Requests an orientation. The current orientation reads the new value at once; the platform turns
    /// the window or display at the next frame.
    static void SetOrientation(ScreenOrientation orientation) noexcept;
    static void Reset() noexcept { State() = ScreenState{}; }
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::ScreenOrientation, {"Unknown", 0}, {"Portrait", 1},
                  {"PortraitUpsideDown", 2}, {"LandscapeLeft", 3}, {"LandscapeRight", 4}, {"AutoRotation", 5})
