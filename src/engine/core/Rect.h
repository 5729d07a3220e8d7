#pragma once
// An axis-aligned rectangle in a plane: its minimum corner and its size.

#include "engine/core/Math.h"

namespace Orrery::Engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMax(Vec2 min, Vec2 max) noexcept {
        return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
    }

    Vec2 Min() const noexcept { return Vec2(x, y); }
    Vec2 Max() const noexcept { return Vec2(x + width, y + height); }
    Vec2 Size() const noexcept { return Vec2(width, height); }
    Vec2 Center() const noexcept { return Vec2(x + 0.5f * width, y + 0.5f * height); }
    /// The point at normalised coordinates: (0, 0) is the minimum corner, (1, 1) the maximum.
    Vec2 PointAt(Vec2 normalized) const noexcept { return Min() + Size() * normalized; }
    /// Half-open on the maximum edges, so rectangles that share an edge never both contain a point.
    bool Contains(Vec2 p) const noexcept {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Orrery::Engine
