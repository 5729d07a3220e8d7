#pragma once
// An axis-aligned box in world (or local) space: renderer bounds, frustum tests, collider extents.

#include <cmath>

#include "engine/core/Math.h"

namespace Orrery::Engine {

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    /// The box around `center` with full edge lengths `size`.
    static Bounds FromCenterSize(Vec3 center, Vec3 size) noexcept {
        return Bounds{center - size * 0.5f, center + size * 0.5f};
    }

    Vec3 Center() const noexcept { return (min + max) * 0.5f; }
    /// Full edge lengths.
    Vec3 Size() const noexcept { return max - min; }
    /// Half the edge lengths.
    Vec3 Extents() const noexcept { return (max - min) * 0.5f; }

    /// True when `p` lies inside or on the surface.
    bool Contains(Vec3 p) const noexcept {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& o) const noexcept {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    /// Grows the box to hold `p`.
    void Encapsulate(Vec3 p) noexcept {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }

    /// The smallest axis-aligned box holding this box carried through `m` (rotation, scale, translation;
    /// a mirroring scale is fine).
    Bounds Transformed(const Mat4& m) const noexcept {
        const Vec3 c = Vec3(m * Vec4(Center(), 1.0f));
        const Vec3 e = Extents();
        // Each world extent is the sum of the local extents along the absolute matrix rows.
        const Vec3 we{std::abs(m[0][0]) * e.x + std::abs(m[1][0]) * e.y + std::abs(m[2][0]) * e.z,
                      std::abs(m[0][1]) * e.x + std::abs(m[1][1]) * e.y + std::abs(m[2][1]) * e.z,
                      std::abs(m[0][2]) * e.x + std::abs(m[1][2]) * e.y + std::abs(m[2][2]) * e.z};
        return Bounds{c - we, c + we};
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace Orrery::Engine
