/*
 * Checks rotation and scalar helpers against results that can be worked out by hand. Vectors are
 * compared component by component within a tolerance, and rotations mostly by the angle between
 * them, in degrees. Exact equality is kept for results that must be returned without rounding
 * error, such as the identity or a reached target.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace Orrery::Engine;

namespace {

void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(Math, LookRotationMapsForwardAndKeepsUp) {
    const Quat q = Math::LookRotation(Vec3(1, 0, 0));
    ExpectVec(q * Math::Forward, Vec3(1, 0, 0));
    ExpectVec(q * Math::Up, Vec3(0, 1, 0));
    ExpectVec(q * Math::Right, Vec3(0, 0, -1));
    // degenerate inputs give a valid rotation
    EXPECT_NEAR(glm::length(Math::LookRotation(Vec3(0, 1, 0))), 1.0f, 1e-5f);
    EXPECT_EQ(Math::LookRotation(Vec3(0)), Math::Identity());
}

TEST(Math, EulerRoundTripsAndReportsZeroTo360) {
    const Vec3 cases[] = {{0, 90, 0}, {10, 20, 30}, {-10, -20, -30}, {80, 300, 5}, {0, 359, 0}, {0, 0, 180}};
    for (Vec3 e : cases) {
        const Quat q = Math::FromEuler(e);
        const Vec3 back = Math::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Several angle triples can describe one rotation, so the rotations are compared instead
        // of the triples.
        EXPECT_LT(Math::Angle(Math::FromEuler(back), q), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    // Negative angles come back with 360 added: -10 becomes 350.
    ExpectVec(Math::ToEuler(Math::FromEuler({-10, -20, -30})), {350, 340, 330}, 1e-3f);
    // yaw 90 turns forward to +X
    ExpectVec(Math::FromEuler({0, 90, 0}) * Math::Forward, {1, 0, 0});
}

TEST(Math, RotateTowardsIsLimitedAndExact) {
    const Quat from = Math::Identity();
    const Quat to = Math::FromEuler({0, 90, 0});
    EXPECT_NEAR(Math::Angle(from, Math::RotateTowards(from, to, 30.0f)), 30.0f, 1e-3f);
    // The limit of 120 exceeds the 90 degrees between them, so the result must be the target
    // itself, with no overshoot.
    EXPECT_EQ(Math::RotateTowards(from, to, 120.0f), to);
}

TEST(Math, ReflectApproximatelyLerp) {
    ExpectVec(Math::Reflect({3, 4, 0}, {0, 1, 0}), {3, -4, 0});
    EXPECT_TRUE(Math::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
    EXPECT_FALSE(Math::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.001f)));
    // Lerp clamps the factor 2 to 1 and stops at 10; the unclamped form runs on to 20.
    EXPECT_FLOAT_EQ(Math::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Math::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    // Ties go to the even last digit: 7.5 tenths become 8, but 2.5 tenths become 2.
    EXPECT_FLOAT_EQ(Math::RoundHalfEven(0.75f, 1), 0.8f);
    EXPECT_FLOAT_EQ(Math::RoundHalfEven(0.25f, 1), 0.2f);
    EXPECT_FLOAT_EQ(Math::RoundHalfEven(0.55f, 1), 0.6f);
}

}  // namespace
