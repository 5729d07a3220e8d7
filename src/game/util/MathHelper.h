#pragma once
// Small plane and space geometry helpers. Pure functions: no shared state, safe from any thread.
// Angles are in degrees unless a function says radians; 2D points have x to the right and y up.

#include <any>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Math.h"

namespace Orrery::Source {

namespace MathHelperDetail {
template <class T>
concept Unboxed = !std::is_same_v<std::remove_cvref_t<T>, std::any>;
template <class T>
concept Enumeration = std::is_enum_v<T>;
}  // namespace MathHelperDetail

class MathHelper {
  public:
    MathHelper() = delete;

    using Vec2 = Engine::Vec2;
    using Vec3 = Engine::Vec3;

    /// Row-major 2×2 matrix, just enough to solve a 2×2 linear system.
    class Matrix2x2 {
      public:
        constexpr Matrix2x2(float m00, float m01, float m10, float m11) noexcept
            : _m00(m00), _m01(m01), _m10(m10), _m11(m11) {}

        constexpr float M00() const noexcept { return _m00; }
        constexpr float M01() const noexcept { return _m01; }
        constexpr float M10() const noexcept { return _m10; }
        constexpr float M11() const noexcept { return _m11; }

        float Determinant() const noexcept { return _m00 * _m11 - _m01 * _m10; }
        /// The inverse; a singular matrix is not detected and yields infinite or NaN entries.
        Matrix2x2 Inverse() const noexcept;
        /// This matrix times the column vector `point`.
        Vec2 MultiplyPoint(Vec2 point) const noexcept;
        /// "m00 m01\nm10 m11", each entry in its shortest round-trip form ("1", "1.5", "-0.5").
        std::string ToString() const;

      private:
        float _m00, _m01, _m10, _m11;
    };

    /// The foot of the perpendicular from `p` onto segment p0–p1, kept inside the segment.
    static Vec2 ProjectPoint(Vec2 p, Vec2 p0, Vec2 p1) noexcept;

    /// Direction of `p` in radians, in [0, 2π).
    static float Angle(Vec2 p) noexcept;
    /// Unsigned angle in degrees [0, 180] between (to − center) and (from − center).
    static float Angle2D(Vec2 center, Vec2 to, Vec2 from) noexcept;
    /// Signed angle in degrees from (to − center) to (from − center); positive counterclockwise,
    /// and opposite vectors give +180.
    static float SignedAngle2D(Vec2 center, Vec2 to, Vec2 from) noexcept;
    /// Unsigned angle in degrees [0, 180] between (to − center) and (from − center).
    static float Angle(Vec3 center, Vec3 to, Vec3 from) noexcept;
    /// The angle from (from − center) to (to − center), signed about the world x, y and z axes in turn:
    /// each component has the unsigned angle's size and the sign of axis · (a × b), zero counting as
    /// positive. The vectors are taken from-first here, to-first in SignedAngle2D.
    static Vec3 SignedAngle(Vec3 center, Vec3 to, Vec3 from) noexcept;

    /// Row-major index column + row × columns of a cell in a columns × rows grid.
    /// Throws std::out_of_range("Index out of range") for a cell outside the grid.
    static int Coordinates2Index(int column, int row, int columns, int rows);

    /// The integer value of an enumeration value, −1 for a value of any other type (decided at compile time).
    template <MathHelperDetail::Unboxed T>
    static constexpr std::int32_t EnumToInt(const T& value) noexcept {
        if constexpr (std::is_enum_v<T>)
            return static_cast<std::int32_t>(value);
        else
            return -1;
    }
    /// The integer value of a boxed enumeration value of one of the listed types (`EnumToInt<Ease,
    /// PoolLevel>(v)`); −1 for an empty box or any other type.
    template <MathHelperDetail::Enumeration... Enums>
    static std::int32_t EnumToInt(const std::any& value) noexcept {
        std::int32_t result = -1;
        [[maybe_unused]] const auto take = [&result](const auto* e) noexcept {
            if (e) result = static_cast<std::int32_t>(*e);
            return e != nullptr;
        };
        (void)(take(std::any_cast<Enums>(&value)) || ...);
        return result;
    }

    /// True when segment p1–q1 and segment p2–q2 share at least one point.
    static bool Intersects(Vec2 p1, Vec2 q1, Vec2 p2, Vec2 q2) noexcept;

    /// Intersection of line p1–p2 with line p3–p4. `segmentsIntersect` tells whether the segments meet;
    /// `closeP1` and `closeP2` are the points of each segment nearest the intersection's position along it.
    /// Parallel lines: both flags false and every point NaN; lines on one line: `linesIntersect` true,
    /// `segmentsIntersect` false and every point NaN.
    static void FindIntersection(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4, bool& linesIntersect,
                                 bool& segmentsIntersect, Vec2& intersection, Vec2& closeP1,
                                 Vec2& closeP2) noexcept;

    /// The circle through a, b and c. False, with center (0, 0) and radius 0, when there is no single such
    /// circle (collinear or coincident points).
    static bool FindCircle(Vec2 a, Vec2 b, Vec2 c, float& radius, Vec2& center) noexcept;
};

}  // namespace Orrery::Source
