#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orrery::Engine::Math {

Quat LookRotation(Vec3 forward, Vec3 up) noexcept {
    const float len = glm::length(forward);
    if (len < Epsilon) return Identity();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < Epsilon) {
        // forward is parallel to up: any perpendicular axis will do, keep it deterministic
        r = glm::cross(std::abs(f.z) < 0.9f ? Forward : Right, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat FromEuler(Vec3 degrees) noexcept {
    const Vec3 rad = degrees * Deg2Rad;
    const Quat qx = glm::angleAxis(rad.x, Right);
    const Quat qy = glm::angleAxis(rad.y, Up);
    const Quat qz = glm::angleAxis(rad.z, Forward);
    return qy * qx * qz;
}

namespace {
float Wrap360(float deg) noexcept {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;  // fmod of tiny negatives can round up to 360
    return r;
}
}  // namespace

Vec3 ToEuler(Quat q) noexcept {
    // q = qy * qx * qz; the rotation matrix element m21 (row 1, col 2) is -sin(x).
    q = glm::normalize(q);
    const glm::mat3 m = glm::mat3_cast(q);  // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::abs(sinX) > 0.9999f) {
        // gimbal lock: fold z into y
        x = std::copysign(Pi * 0.5f, sinX);
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return Vec3(Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg));
}

float Angle(Quat a, Quat b) noexcept {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) noexcept {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) return to;
    const float t = maxDegrees / angle;
    if (glm::dot(from, to) < 0.0f) to = -to;  // take the short way
    return glm::normalize(glm::slerp(from, to, t));
}

bool Approximately(float a, float b) noexcept {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                      std::numeric_limits<float>::denorm_min() * 8.0f);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) noexcept {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float RoundHalfEven(float value, int decimals) noexcept {
    const double scale = std::pow(10.0, decimals);
    const double scaled = static_cast<double>(value) * scale;
    return static_cast<float>(std::nearbyint(scaled) /
                              scale);  // default rounding mode: to nearest, ties to even
}

}  // namespace Orrery::Engine::Math
