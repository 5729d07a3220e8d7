#pragma once
// Vector, quaternion and colour types of the engine, with the conventions the game relies on:
// +X right, +Y up, +Z forward; Euler angles in degrees, applied Z, then X, then Y, reported in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Orrery::Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour, components in [0, 1].
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace Math {

inline constexpr float Epsilon = 1e-5f;
inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

inline constexpr Vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Right{1.0f, 0.0f, 0.0f};

/// The identity rotation.
inline Quat Identity() noexcept {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Rotation whose forward axis points along `forward` and whose up axis is as close to `up` as possible.
/// A zero `forward` yields the identity; a `forward` parallel to `up` picks another up axis.
Quat LookRotation(Vec3 forward, Vec3 up = Up) noexcept;

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quat FromEuler(Vec3 degrees) noexcept;

/// Euler angles in degrees, each in [0, 360), such that FromEuler(ToEuler(q)) == q.
Vec3 ToEuler(Quat q) noexcept;

/// Angle in degrees between two rotations, in [0, 180].
float Angle(Quat a, Quat b) noexcept;

/// Rotates `from` towards `to` by at most `maxDegrees` (spherical interpolation); never overshoots.
Quat RotateTowards(Quat from, Quat to, float maxDegrees) noexcept;

/// `v` reflected about the plane with normal `n` (n should be unit length).
inline Vec3 Reflect(Vec3 v, Vec3 n) noexcept {
    return v - 2.0f * glm::dot(v, n) * n;
}

/// `v` scaled to unit length, or zero when it is too short to normalise.
inline Vec3 Normalized(Vec3 v) noexcept {
    const float len = glm::length(v);
    return len > Epsilon ? v / len : Vec3(0.0f);
}
inline Vec2 Normalized(Vec2 v) noexcept {
    const float len = glm::length(v);
    return len > Epsilon ? v / len : Vec2(0.0f);
}

/// Approximate equality of vectors: squared distance below 1e-10, the engine's `==` for vectors.
inline bool Approximately(Vec3 a, Vec3 b) noexcept {
    const Vec3 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}
inline bool Approximately(Vec2 a, Vec2 b) noexcept {
    const Vec2 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}
/// Approximate equality of scalars, relative to their magnitude and never tighter than 8 × the smallest
/// float.
bool Approximately(float a, float b) noexcept;

inline float Clamp01(float t) noexcept {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
inline float Lerp(float a, float b, float t) noexcept {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) noexcept {
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) noexcept {
    return a + (b - a) * Clamp01(t);
}
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) noexcept {
    return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) noexcept {
    return a + (b - a) * Clamp01(t);
}
inline Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) noexcept {
    return a + (b - a) * t;
}

/// Moves `current` towards `target` by at most `maxDelta`.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) noexcept;

/// Rounds to the nearest value with `decimals` digits after the point, halves to even.
float RoundHalfEven(float value, int decimals) noexcept;

/// Rotation of a vector by a quaternion.
inline Vec3 Rotate(Quat q, Vec3 v) noexcept {
    return q * v;
}

}  // namespace Math
}  // namespace Orrery::Engine
