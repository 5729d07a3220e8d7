#include "game/util/MathHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Orrery::Source {

using Engine::Vec2;
using Engine::Vec3;

namespace {

constexpr float TwoPi = 2.0f * Engine::Math::Pi;
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

// Unsigned angle in degrees; 0 for vectors too short to have a direction.
template <class V>
float UnsignedAngle(V a, V b) noexcept {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Engine::Math::Rad2Deg;
}

float SignOf(float v) noexcept {
    return v >= 0.0f ? 1.0f : -1.0f;
}

// 0 collinear, 1 clockwise, 2 counterclockwise.
int Orientation(Vec2 p, Vec2 q, Vec2 r) noexcept {
    const float v = (q.y - p.y) * (r.x - q.x) - (q.x - p.x) * (r.y - q.y);
    if (v == 0.0f) return 0;
    return v > 0.0f ? 1 : 2;
}

// Whether q lies in the bounding box of p and r (q is known to be collinear with them).
bool OnSegment(Vec2 p, Vec2 q, Vec2 r) noexcept {
    return q.x <= std::max(p.x, r.x) && q.x >= std::min(p.x, r.x) && q.y <= std::max(p.y, r.y) &&
           q.y >= std::min(p.y, r.y);
}

// Clamps into [0, 1], leaving NaN as it is (std::clamp would not promise that).
float Clamp01KeepNan(float t) noexcept {
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    return t;
}

void AppendFloat(std::string& out, float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

}  // namespace

MathHelper::Matrix2x2 MathHelper::Matrix2x2::Inverse() const noexcept {
    const float k = 1.0f / (_m00 * _m11 - _m01 * _m10);
    return Matrix2x2(_m11 * k, -_m01 * k, -_m10 * k, _m00 * k);
}

Vec2 MathHelper::Matrix2x2::MultiplyPoint(Vec2 point) const noexcept {
    return Vec2(point.x * _m00 + point.y * _m01, point.x * _m10 + point.y * _m11);
}

std::string MathHelper::Matrix2x2::ToString() const {
    std::string text;
    AppendFloat(text, _m00);
    text += ' ';
    AppendFloat(text, _m01);
    text += '\n';
    AppendFloat(text, _m10);
    text += ' ';
    AppendFloat(text, _m11);
    return text;
}

Vec2 MathHelper::ProjectPoint(Vec2 p, Vec2 p0, Vec2 p1) noexcept {
    const float minX = std::min(p0.x, p1.x), maxX = std::max(p0.x, p1.x);
    if (Engine::Math::Approximately(p0.y, p1.y)) return Vec2(std::clamp(p.x, minX, maxX), p0.y);

    // Row 0: the perpendicular to the segment through p; row 1: the line through p0 and p1.
    const Vec2 d = p1 - p0;
    const float slope = std::tan(std::atan2(d.y, d.x));
    const Matrix2x2 system(1.0f / slope, 1.0f, p0.y - p1.y, p1.x - p0.x);
    const Vec2 rhs(p.y + p.x / slope, p0.y * p1.x - p0.x * p1.y);
    const Vec2 foot = system.Inverse().MultiplyPoint(rhs);
    return Vec2(std::clamp(foot.x, minX, maxX),
                std::clamp(foot.y, std::min(p0.y, p1.y), std::max(p0.y, p1.y)));
}

float MathHelper::Angle(Vec2 p) noexcept {
    float angle = std::atan2(p.y, p.x);
    while (angle < 0.0f)
        angle += TwoPi;
    // a tiny negative angle plus a turn rounds to exactly 2π, which is outside the range
    while (angle >= TwoPi)
        angle -= TwoPi;
    return angle;
}

float MathHelper::Angle2D(Vec2 center, Vec2 to, Vec2 from) noexcept {
    return UnsignedAngle(to - center, from - center);
}

float MathHelper::SignedAngle2D(Vec2 center, Vec2 to, Vec2 from) noexcept {
    const Vec2 a = to - center, b = from - center;
    return UnsignedAngle(a, b) * SignOf(a.x * b.y - a.y * b.x);
}

float MathHelper::Angle(Vec3 center, Vec3 to, Vec3 from) noexcept {
    return UnsignedAngle(to - center, from - center);
}

Vec3 MathHelper::SignedAngle(Vec3 center, Vec3 to, Vec3 from) noexcept {
    const Vec3 a = from - center, b = to - center;
    const float angle = UnsignedAngle(a, b);
    // axis · (a × b) for the three world axes is just the components of the cross product
    const Vec3 cross = glm::cross(a, b);
    return Vec3(angle * SignOf(cross.x), angle * SignOf(cross.y), angle * SignOf(cross.z));
}

int MathHelper::Coordinates2Index(int column, int row, int columns, int rows) {
    if (column < 0 || column >= columns || row < 0 || row >= rows)
        throw std::out_of_range("Index out of range");
    // A grid with more cells than an int holds has cells without an index.
    const std::int64_t index = column + static_cast<std::int64_t>(row) * columns;
    if (index > std::numeric_limits<int>::max()) throw std::out_of_range("Index out of range");
    return static_cast<int>(index);
}

bool MathHelper::Intersects(Vec2 p1, Vec2 q1, Vec2 p2, Vec2 q2) noexcept {
    const int o1 = Orientation(p1, q1, p2);
    const int o2 = Orientation(p1, q1, q2);
    const int o3 = Orientation(p2, q2, p1);
    const int o4 = Orientation(p2, q2, q1);
    if (o1 != o2 && o3 != o4) return true;
    // collinear cases: an end point of one segment lies on the other
    return (o1 == 0 && OnSegment(p1, p2, q1)) || (o2 == 0 && OnSegment(p1, q2, q1)) ||
           (o3 == 0 && OnSegment(p2, p1, q2)) || (o4 == 0 && OnSegment(p2, q1, q2));
}

void MathHelper::FindIntersection(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4, bool& linesIntersect,
                                  bool& segmentsIntersect, Vec2& intersection, Vec2& closeP1,
                                  Vec2& closeP2) noexcept {
    const float dx12 = p2.x - p1.x, dy12 = p2.y - p1.y;
    const float dx34 = p4.x - p3.x, dy34 = p4.y - p3.y;
    const float denominator = dy12 * dx34 - dx12 * dy34;
    float t1 = ((p1.x - p3.x) * dy34 + (p3.y - p1.y) * dx34) / denominator;
    if (std::isinf(t1)) {
        // parallel lines
        linesIntersect = false;
        segmentsIntersect = false;
        intersection = closeP1 = closeP2 = Vec2(Nan, Nan);
        return;
    }
    // Lines on one line leave t1 NaN and come through here with NaN points.
    linesIntersect = true;
    float t2 = ((p3.x - p1.x) * dy12 + (p1.y - p3.y) * dx12) / -denominator;
    intersection = Vec2(p1.x + dx12 * t1, p1.y + dy12 * t1);
    segmentsIntersect = t1 >= 0.0f && t1 <= 1.0f && t2 >= 0.0f && t2 <= 1.0f;
    t1 = Clamp01KeepNan(t1);
    t2 = Clamp01KeepNan(t2);
    closeP1 = Vec2(p1.x + dx12 * t1, p1.y + dy12 * t1);
    closeP2 = Vec2(p3.x + dx34 * t2, p3.y + dy34 * t2);
}

bool MathHelper::FindCircle(Vec2 a, Vec2 b, Vec2 c, float& radius, Vec2& center) noexcept {
    // Two points on each of the perpendicular bisectors of a–b and b–c.
    const Vec2 m1 = (a + b) / 2.0f;
    const Vec2 u1(m1.x - (b.y - a.y), m1.y + (b.x - a.x));
    const Vec2 m2 = (b + c) / 2.0f;
    const Vec2 u2(m2.x - (c.y - b.y), m2.y + (c.x - b.x));

    bool linesIntersect = false, segmentsIntersect = false;
    Vec2 intersection, closeP1, closeP2;
    FindIntersection(m1, u1, m2, u2, linesIntersect, segmentsIntersect, intersection, closeP1, closeP2);
    // Coincident points make the bisectors one line (or no line): the intersection is NaN then,
    // and there is no single circle to report.
    if (linesIntersect && std::isfinite(intersection.x) && std::isfinite(intersection.y)) {
        center = intersection;
        radius = glm::distance(center, a);
        return true;
    }
    center = Vec2(0.0f, 0.0f);
    radius = 0.0f;
    return false;
}

}  // namespace Orrery::Source
