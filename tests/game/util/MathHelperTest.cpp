/*
 * Checks the matrix, geometry, angle and conversion helpers with small inputs worked out by hand;
 * no state passes from one call to the next. Computed floats are mostly compared within a
 * tolerance, while fixed answers, such as 0 for an angle without a direction, are compared
 * exactly. Much of the input is degenerate: singular matrices, parallel lines, coinciding points
 * and indices outside the grid. Depending on the helper, the answer is then a non-finite number, a
 * fixed value, false or an exception.
 */
#include "game/util/MathHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using Orrery::Engine::Vec2;
using Orrery::Engine::Vec3;
using Orrery::Source::MathHelper;

namespace {

// An absolute tolerance. Near 180, the largest angle in degrees used here, neighbouring floats are
// about 0.000015 apart, so several rounding steps still fit.
constexpr float Tol = 1e-4f;

void ExpectVec(Vec2 actual, Vec2 expected, float tol = Tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

// NaN compares unequal even to itself, so an equality check could not be used here.
void ExpectNan(Vec2 v) {
    EXPECT_TRUE(std::isnan(v.x)) << v.x;
    EXPECT_TRUE(std::isnan(v.y)) << v.y;
}

TEST(MathHelperMatrix, DeterminantInverseMultiplyAndText) {
    // Arguments go row by row. The determinant is 1*4 - 2*3 = -2, and the inverse is (4, -2, -3,
    // 1) divided by it: -2, 1, 1.5, -0.5.
    const MathHelper::Matrix2x2 m(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(m.Determinant(), -2.0f);
    const MathHelper::Matrix2x2 inv = m.Inverse();
    EXPECT_FLOAT_EQ(inv.M00(), -2.0f);
    EXPECT_FLOAT_EQ(inv.M01(), 1.0f);
    EXPECT_FLOAT_EQ(inv.M10(), 1.5f);
    EXPECT_FLOAT_EQ(inv.M11(), -0.5f);
    EXPECT_EQ(m.ToString(), "1 2\n3 4");
    EXPECT_EQ(inv.ToString(), "-2 1\n1.5 -0.5");
    // The point is treated as a column: 1*1 + 2*1 = 3 and 3*1 + 4*1 = 7.
    ExpectVec(m.MultiplyPoint({1.0f, 1.0f}), {3.0f, 7.0f});
    // the inverse undoes the matrix
    ExpectVec(inv.MultiplyPoint(m.MultiplyPoint({5.0f, -3.0f})), {5.0f, -3.0f});
}

TEST(MathHelperMatrix, SingularInverseIsNotFinite) {
    // The determinant is 1*4 - 2*2 = 0. Inverse does not throw, so a caller that may have a
    // singular matrix has to check the determinant itself.
    const MathHelper::Matrix2x2 inv = MathHelper::Matrix2x2(1.0f, 2.0f, 2.0f, 4.0f).Inverse();
    EXPECT_FALSE(std::isfinite(inv.M00()));
    EXPECT_FALSE(std::isfinite(inv.M11()));
}

TEST(MathHelper, ProjectPointLandsOnTheSegment) {
    struct Case {
        Vec2 p, p0, p1, expected;
    };
    // A foot that falls beyond an end is moved to that end. In the last case the line is y = x -
    // 2, and the point on it nearest the origin is (1, -1).
    const Case cases[] = {
        {{5, 5}, {0, 0}, {10, 0}, {5, 0}},    // horizontal, inside
        {{20, 3}, {0, 0}, {10, 0}, {10, 0}},  // horizontal, beyond the end
        {{0, 2}, {0, 0}, {2, 2}, {1, 1}},     // diagonal, inside
        {{-5, -1}, {0, 0}, {2, 2}, {0, 0}},   // diagonal, before the start
        {{3, 5}, {0, 0}, {0, 10}, {0, 5}},    // vertical
        {{0, 0}, {4, 2}, {0, -2}, {1, -1}},   // reversed end points
    };
    for (const Case& c : cases) {
        // ExpectVec reports failures at its own lines, so the trace adds which case was running.
        SCOPED_TRACE(testing::Message() << "p = (" << c.p.x << ", " << c.p.y << ")");
        ExpectVec(MathHelper::ProjectPoint(c.p, c.p0, c.p1), c.expected, 1e-3f);
    }
}

TEST(MathHelper, AngleOfVectorIsInZeroToTwoPi) {
    // This form returns radians: straight down is three quarters of a turn, 3π/2 = 4.712389.
    EXPECT_NEAR(MathHelper::Angle(Vec2(0, -1)), 4.712389f, 1e-5f);
    EXPECT_NEAR(MathHelper::Angle(Vec2(1, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(MathHelper::Angle(Vec2(-1, 0)), 3.1415927f, 1e-6f);
    // a direction just below the x axis must not come out as a full turn
    const float nearlyFull = MathHelper::Angle(Vec2(1.0f, -1e-9f));
    EXPECT_GE(nearlyFull, 0.0f);
    // In float, -1e-9 plus a full turn rounds to the full turn itself, which would fail this
    // strict upper bound.
    EXPECT_LT(nearlyFull, 2.0f * Orrery::Engine::Math::Pi);
}

TEST(MathHelper, UnsignedAngles) {
    // The first argument is the corner and the result is in degrees: from (1, 1) the arms are (1,
    // 0) and (0, 1), so 90.
    EXPECT_NEAR(MathHelper::Angle2D({1, 1}, {2, 1}, {1, 2}), 90.0f, Tol);
    EXPECT_NEAR(MathHelper::Angle2D({0, 0}, {1, 0}, {-1, 0}), 180.0f, Tol);
    EXPECT_NEAR(MathHelper::Angle(Vec3(0), Vec3(1, 0, 0), Vec3(1, 1, 0)), 45.0f, Tol);
    // a zero-length vector has no direction: 0
    EXPECT_EQ(MathHelper::Angle2D({1, 1}, {1, 1}, {3, 4}), 0.0f);
    EXPECT_EQ(MathHelper::Angle(Vec3(1), Vec3(1), Vec3(2, 3, 4)), 0.0f);
}

TEST(MathHelper, SignedAngle2DIsPositiveCounterclockwise) {
    // The order is centre, from, to; exchanging the last two flips the sign.
    EXPECT_NEAR(MathHelper::SignedAngle2D({0, 0}, {1, 0}, {0, 1}), 90.0f, Tol);
    EXPECT_NEAR(MathHelper::SignedAngle2D({0, 0}, {0, 1}, {1, 0}), -90.0f, Tol);
    // opposite vectors have a zero cross product, which counts as positive
    EXPECT_NEAR(MathHelper::SignedAngle2D({0, 0}, {1, 0}, {-1, 0}), 180.0f, Tol);
    // measured about the center, not the origin
    EXPECT_NEAR(MathHelper::SignedAngle2D({5, 5}, {6, 5}, {5, 4}), -90.0f, Tol);
}

TEST(MathHelper, SignedAngle3DSignsEachAxisFromFirst) {
    // from = +x, to = +y: a × b = +z, zero about x and y counts as positive
    const Vec3 s = MathHelper::SignedAngle(Vec3(0), Vec3(0, 1, 0), Vec3(1, 0, 0));
    // All three components carry the same unsigned angle, 90; only the sign is chosen per axis.
    EXPECT_NEAR(s.x, 90.0f, Tol);
    EXPECT_NEAR(s.y, 90.0f, Tol);
    EXPECT_NEAR(s.z, 90.0f, Tol);
    // swapping turns the z component negative
    const Vec3 r = MathHelper::SignedAngle(Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0));
    EXPECT_NEAR(r.x, 90.0f, Tol);
    EXPECT_NEAR(r.y, 90.0f, Tol);
    EXPECT_NEAR(r.z, -90.0f, Tol);
    // from = +y, to = +z: a × b = +x; from = +z, to = +x: a × b = +y
    EXPECT_NEAR(MathHelper::SignedAngle(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0)).x, 90.0f, Tol);
    EXPECT_NEAR(MathHelper::SignedAngle(Vec3(0), Vec3(0, 1, 0), Vec3(0, 0, 1)).x, -90.0f, Tol);
    EXPECT_NEAR(MathHelper::SignedAngle(Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 0)).y, -90.0f, Tol);
}

TEST(MathHelper, Coordinates2Index) {
    // The index is row * columns + column: 1*4 + 2 = 6. The last cell of the 4 by 3 grid gives 2*4
    // + 3 = 11, one less than the cell count.
    EXPECT_EQ(MathHelper::Coordinates2Index(2, 1, 4, 3), 6);
    EXPECT_EQ(MathHelper::Coordinates2Index(0, 0, 1, 1), 0);
    EXPECT_EQ(MathHelper::Coordinates2Index(3, 2, 4, 3), 11);
    struct Bad {
        int column, row, columns, rows;
    };
    // The first four each leave the grid by one step on one side. The last is inside its grid, but
    // 65535*65536 + 65535 = 4294967295 does not fit a 32-bit int, and that must be reported the
    // same way.
    const Bad bad[] = {
        {4, 0, 4, 3}, {0, -1, 4, 3}, {-1, 0, 4, 3}, {0, 3, 4, 3}, {65535, 65535, 65536, 65536}};
    for (const Bad& b : bad) {
        try {
            MathHelper::Coordinates2Index(b.column, b.row, b.columns, b.rows);
            ADD_FAILURE() << "no error for column " << b.column << ", row " << b.row;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Index out of range");
        }
    }
}

// Values that are neither zero-based nor consecutive show that the stored number is returned, not
// the position. Blue is negative but not -1, the answer for something that is not an enumeration.
enum class Colour { Red = 3, Blue = -7 };
enum Plain { PlainA, PlainB };

TEST(MathHelper, EnumToInt) {
    // The static assertions also require the function to be usable in constant expressions.
    static_assert(MathHelper::EnumToInt(Colour::Red) == 3);
    static_assert(MathHelper::EnumToInt(PlainB) == 1);
    static_assert(MathHelper::EnumToInt(42) == -1);
    static_assert(MathHelper::EnumToInt(2.5f) == -1);
    EXPECT_EQ(MathHelper::EnumToInt(Colour::Blue), -7);
    EXPECT_EQ(MathHelper::EnumToInt(std::string("x")), -1);

    // boxed values: only the listed enumeration types are recognised
    EXPECT_EQ((MathHelper::EnumToInt<Colour, Plain>(std::any(Colour::Blue))), -7);
    EXPECT_EQ((MathHelper::EnumToInt<Colour, Plain>(std::any(PlainB))), 1);
    EXPECT_EQ((MathHelper::EnumToInt<Colour, Plain>(std::any(3))), -1);
    EXPECT_EQ((MathHelper::EnumToInt<Colour, Plain>(std::any())), -1);
    // The box does hold an enumeration, but its type is not in the list, so the answer is -1.
    EXPECT_EQ(MathHelper::EnumToInt<Plain>(std::any(Colour::Red)), -1);
    EXPECT_EQ(MathHelper::EnumToInt(std::any(Colour::Red)), -1);
}

TEST(MathHelper, Intersects) {
    struct Case {
        Vec2 p1, q1, p2, q2;
        bool expected;
    };
    // For points on one line the cross products are all zero, so the extents must decide: the
    // second case leaves a gap from 1 to 2, the third shares x from 1 to 2.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},   // crossing
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, false},  // collinear, apart
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true},   // collinear, overlapping
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false},  // parallel
        {{0, 0}, {2, 0}, {1, 0}, {1, 5}, true},   // touching at an end point
        {{0, 0}, {2, 0}, {1, 1}, {1, 5}, false},  // one would cross the other's line beyond its end
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(MathHelper::Intersects(c.p1, c.q1, c.p2, c.q2), c.expected) << "case " << i;
        // the answer does not depend on which segment comes first
        EXPECT_EQ(MathHelper::Intersects(c.p2, c.q2, c.p1, c.q1), c.expected) << "case " << i << " swapped";
    }
}

// Collects the output arguments of FindIntersection so that a test can check each one by name.
struct IntersectionResult {
    bool lines = false, segments = false;
    Vec2 intersection, closeP1, closeP2;
};

IntersectionResult Intersect(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4) {
    IntersectionResult r;
    MathHelper::FindIntersection(p1, p2, p3, p4, r.lines, r.segments, r.intersection, r.closeP1, r.closeP2);
    return r;
}

TEST(MathHelper, FindIntersectionOfParallelLinesIsNan) {
    const IntersectionResult r = Intersect({0, 0}, {1, 0}, {0, 1}, {1, 1});
    EXPECT_FALSE(r.lines);
    EXPECT_FALSE(r.segments);
    ExpectNan(r.intersection);
    ExpectNan(r.closeP1);
    ExpectNan(r.closeP2);
}

TEST(MathHelper, FindIntersectionOfLinesOnOneLineIsNan) {
    const IntersectionResult r = Intersect({0, 0}, {1, 0}, {2, 0}, {3, 0});
    // True here does not mean there is a point to use: for two stretches of the same line the flag
    // is set while all three points are NaN.
    EXPECT_TRUE(r.lines);
    EXPECT_FALSE(r.segments);
    ExpectNan(r.intersection);
    ExpectNan(r.closeP1);
    ExpectNan(r.closeP2);
}

TEST(MathHelper, FindIntersectionClampsToEachSegment) {
    // The lines y = x and y = 4 - x meet at (2, 2), but both segments stop at x = 1. Each closest
    // point is therefore that segment's end, (1, 1) and (1, 3).
    const IntersectionResult apart = Intersect({0, 0}, {1, 1}, {0, 4}, {1, 3});
    EXPECT_TRUE(apart.lines);
    EXPECT_FALSE(apart.segments);
    ExpectVec(apart.intersection, {2, 2});
    ExpectVec(apart.closeP1, {1, 1});
    ExpectVec(apart.closeP2, {1, 3});

    const IntersectionResult crossing = Intersect({0, 0}, {2, 2}, {0, 2}, {2, 0});
    EXPECT_TRUE(crossing.lines);
    EXPECT_TRUE(crossing.segments);
    ExpectVec(crossing.intersection, {1, 1});
    ExpectVec(crossing.closeP1, {1, 1});
    ExpectVec(crossing.closeP2, {1, 1});
}

TEST(MathHelper, FindCircle) {
    // Neither starting value can be a right answer, so a result that was never written would be
    // noticed.
    float radius = -1.0f;
    Vec2 center(9.0f, 9.0f);
    EXPECT_TRUE(MathHelper::FindCircle({1, 0}, {0, 1}, {-1, 0}, radius, center));
    ExpectVec(center, {0, 0});
    EXPECT_NEAR(radius, 1.0f, Tol);

    EXPECT_TRUE(MathHelper::FindCircle({3, 2}, {5, 4}, {7, 2}, radius, center));
    // All three points are 2 away from (5, 2).
    ExpectVec(center, {5, 2});
    EXPECT_NEAR(radius, 2.0f, Tol);

    // no single circle: collinear points, and points that coincide
    const Vec2 degenerate[][3] = {
        {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {0, 0}}, {{1, 1}, {1, 1}, {1, 1}}};
    for (const auto& points : degenerate) {
        // The outputs are spoiled again before each case, because a failed search must set them to
        // zero and not leave them as they were.
        radius = -1.0f;
        center = Vec2(9.0f, 9.0f);
        EXPECT_FALSE(MathHelper::FindCircle(points[0], points[1], points[2], radius, center));
        EXPECT_EQ(center, Vec2(0.0f, 0.0f));
        EXPECT_EQ(radius, 0.0f);
    }
}

}  // namespace
