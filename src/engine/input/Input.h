#pragma once
// Input of the current frame: the primary pointer (the mouse's first button, or the first touch) and
// the accelerometer. The frame loop fills it from the platform at the start of every frame.

#include <cstdint>

#include "engine/core/Math.h"

namespace Orrery::Engine {

struct PointerState {
    /// Held during this frame.
    bool held = false;
    /// Went down during this frame.
    bool pressed = false;
    /// Went up during this frame.
    bool released = false;
    /// Screen position in pixels, (0, 0) at the bottom left.
    Vec2 position{0.0f};
    /// The pointer is a finger (the last press came from the touch screen, and no mouse has moved
    /// since): once lifted it rests nowhere, so `position` is only where it left the screen.
    bool touch = false;
};

/// Keys the game reacts to; Back is the Android back key (Escape's twin on the desktop).
enum class Key : std::uint8_t { Escape, Back, P, Space, M, R, Backspace, Count };

struct InputState {
    PointerState pointer;
    /// Bit per Key: pressed during this frame.
    std::uint32_t keysPressed = 0;
    /// Device acceleration in units of gravity (x to the right, y up the screen, z out of it).
    Vec3 acceleration{0.0f, -1.0f, 0.0f};
};

class Input {
  public:
    static InputState& State() noexcept;
    static const PointerState& Pointer() noexcept { return State().pointer; }
    /// Only button 0 (the primary pointer) exists.
    static bool GetMouseButton(int button) noexcept { return button == 0 && Pointer().held; }
    static bool GetMouseButtonDown(int button) noexcept { return button == 0 && Pointer().pressed; }
    static bool GetMouseButtonUp(int button) noexcept { return button == 0 && Pointer().released; }
    static Vec2 MousePosition() noexcept { return Pointer().position; }
    static Vec3 Acceleration() noexcept { return State().acceleration; }
    /// The key went down during this frame.
    static bool GetKeyDown(Key key) noexcept { return (State().keysPressed >> static_cast<int>(key)) & 1u; }
    static void Reset() noexcept { State() = InputState{}; }
};

}  // namespace Orrery::Engine
