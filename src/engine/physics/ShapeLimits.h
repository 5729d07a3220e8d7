#pragma once
// The sizes a collider may have, 3D and 2D alike: every size, radius and object scale finite and above 0
// (the physics libraries divide by them and build their trees from them), and at most maxExtent, far
// beyond anything a level holds (some tens of units across) and far below what breaks float precision.

#include <string>

#include "engine/core/Math.h"

namespace Orrery::Engine {

class ShapeLimits {
  public:
    ShapeLimits() = delete;

    static constexpr float maxExtent = 10000.0f;

    /// Above 0 and at most maxExtent (false for NaN and infinities).
    static bool Fits(float value) noexcept { return value > 0.0f && value <= maxExtent; }
    static bool Fits(Vec2 v) noexcept { return Fits(v.x) && Fits(v.y); }
    static bool Fits(Vec3 v) noexcept { return Fits(v.x) && Fits(v.y) && Fits(v.z); }
    /// "above 0 and at most 10000"
    static std::string Range();
    /// "2.5", "(1, 0, 3)"
    static std::string Text(float value);
    static std::string Text(Vec2 v);
    static std::string Text(Vec3 v);
};

}  // namespace Orrery::Engine
