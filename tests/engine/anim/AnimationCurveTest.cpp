/*
 * Checks the curve itself: evaluation between, at and beyond its keys, the factory functions, and
 * the editing calls that keep keys sorted with distinct times. Keys are written as time, value, in
 * tangent, out tangent, with the tangents optional. Most expected values come from short hand
 * calculations passed to ExpectSamples, which allows a small rounding error, while clamped and
 * stored values are compared exactly.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"

using Orrery::Engine::AnimationCurve;
using Orrery::Engine::EngineError;
using Orrery::Engine::Keyframe;

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();

struct Sample {
    float time, expected;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples)
        EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-5f) << "at t = " << s.time;
}

TEST(AnimationCurve, HermiteSegmentsUseOutThenInTangentScaledBySegmentLength) {
    // values worked out by hand from the Hermite basis
    const AnimationCurve curve{{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 1.0f, -1.0f, 0.0f}, {3.0f, 4.0f, 0.0f, 0.0f}};
    // At t = 1 the first segment is half done and 2 long, so its tangents 2 and -1 scale to 4 and
    // -2: 0.5 × 0 + 0.125 × 4 + 0.5 × 1 - 0.125 × -2 = 1.25. The second segment has flat tangents,
    // so its middle is the mean of 1 and 4.
    ExpectSamples(curve,
                  {{0.0f, 0.0f}, {0.5f, 0.8125f}, {1.0f, 1.25f}, {2.0f, 1.0f}, {2.5f, 2.5f}, {3.0f, 4.0f}});
}

TEST(AnimationCurve, ClampsOutsideItsKeys) {
    const AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 2.0f, 20.0f);
    ExpectSamples(curve, {{-5.0f, 10.0f}, {1.0f, 10.0f}, {1.5f, 15.0f}, {2.0f, 20.0f}, {100.0f, 20.0f}});
    EXPECT_EQ(curve.Evaluate(-Inf), 10.0f);
    EXPECT_EQ(curve.Evaluate(Inf), 20.0f);
    // NaN compares false with every time, so the result has to be settled on purpose: it is the
    // first key's value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 10.0f);
}

TEST(AnimationCurve, EmptyIsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    // The tangents of 3 have no effect, as a lone key has no segment to shape.
    const AnimationCurve single{{1.0f, 7.0f, 3.0f, 3.0f}};
    ExpectSamples(single, {{0.0f, 7.0f}, {1.0f, 7.0f}, {9.0f, 7.0f}});
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    // An infinite tangent on either end makes a step: the first segment holds through its out
    // tangent, the second through the in tangent of the key at 2. The new value appears exactly at
    // the right key's time.
    const AnimationCurve curve{{0.0f, 1.0f, 0.0f, Inf}, {1.0f, 3.0f, 0.0f, 0.0f}, {2.0f, 5.0f, -Inf, 0.0f}};
    ExpectSamples(curve, {{0.0f, 1.0f}, {0.99f, 1.0f}, {1.0f, 3.0f}, {1.5f, 3.0f}, {2.0f, 5.0f}});
}

TEST(AnimationCurve, Factories) {
    ExpectSamples(AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f), {{0.5f, 1.0f}, {1.0f, 2.0f}, {1.5f, 3.0f}});
    // reversed times give the same line
    EXPECT_EQ(AnimationCurve::Linear(2.0f, 4.0f, 0.0f, 0.0f), AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f));
    // With flat ends the ease is 3u² - 2u³, so a quarter of the way gives 0.1875 - 0.03125 =
    // 0.15625.
    ExpectSamples(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f),
                  {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
    ExpectSamples(AnimationCurve::Constant(0.0f, 3.0f, 2.5f), {{-1.0f, 2.5f}, {1.0f, 2.5f}, {4.0f, 2.5f}});
    // a zero-length span is one key, not a division by zero
    for (const AnimationCurve& c :
         {AnimationCurve::Linear(1.0f, 5.0f, 1.0f, 7.0f), AnimationCurve::EaseInOut(1.0f, 5.0f, 1.0f, 7.0f),
          AnimationCurve::Constant(1.0f, 1.0f, 5.0f)}) {
        ASSERT_EQ(c.Length(), 1);
        // The start value 5 is kept and the end value 7 dropped.
        EXPECT_EQ(c.Evaluate(3.0f), 5.0f);
    }
}

TEST(AnimationCurve, KeysStaySortedThroughEdits) {
    AnimationCurve curve{{2.0f, 20.0f}, {0.0f, 0.0f}};
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve[1].time, 2.0f);

    // AddKey returns the index where the key landed, or -1 when it is refused, so later indices
    // shift with every insertion.
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 3);
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);  // a key sits there already
    EXPECT_EQ(curve[1].value, 10.0f);

    // moving the key at time 0 past the others re-sorts it
    EXPECT_EQ(curve.MoveKey(0, {2.5f, 25.0f}), 2);
    // The times are now 1, 2, 2.5, 3: taking out the key at 0 moved the others down before 2.5 was
    // placed at index 2.
    EXPECT_EQ(curve.Keys()[0].time, 1.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.5f);
    // onto another key's time: refused, nothing changes
    EXPECT_EQ(curve.MoveKey(0, {3.0f, 0.0f}), -1);
    EXPECT_EQ(curve.Length(), 4);
    EXPECT_EQ(curve[0].time, 1.0f);
    // same time, new value
    EXPECT_EQ(curve.MoveKey(0, {1.0f, 11.0f}), 0);
    EXPECT_EQ(curve[0].value, 11.0f);

    curve.RemoveKey(0);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve[0].time, 2.0f);
}

TEST(AnimationCurve, RejectsBadIndicesAndTimes) {
    AnimationCurve curve{{0.0f, 0.0f}};
    EXPECT_THROW((void)curve[1], EngineError);
    EXPECT_THROW((void)curve[-1], EngineError);
    EXPECT_THROW(curve.RemoveKey(1), EngineError);
    EXPECT_THROW(curve.MoveKey(2, {}), EngineError);
    EXPECT_THROW(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.0f), EngineError);
    EXPECT_THROW(curve.MoveKey(0, {Inf, 1.0f}), EngineError);
    // None of the rejected calls above may have changed the curve.
    EXPECT_EQ(curve.Length(), 1);
    // The constructor sorts keys but refuses equal times. The extra parentheses keep the commas in
    // the braces from splitting the macro's arguments.
    EXPECT_THROW((AnimationCurve{{1.0f, 0.0f}, {1.0f, 2.0f}}), EngineError);
}

TEST(AnimationCurve, SmoothTangents) {
    // An inner key takes the slope between its neighbours, (2 - 0) / (3 - 0) = 2/3; an end key has
    // one segment, giving 2 / 1 = 2 at the start and 0 / 2 = 0 at the end.
    const Keyframe keys[] = {{0.0f, 0.0f}, {1.0f, 2.0f}, {3.0f, 2.0f}};
    EXPECT_FLOAT_EQ(AnimationCurve::SmoothTangent(keys, 0), 2.0f);         // its segment
    EXPECT_FLOAT_EQ(AnimationCurve::SmoothTangent(keys, 1), 2.0f / 3.0f);  // between its neighbours
    EXPECT_FLOAT_EQ(AnimationCurve::SmoothTangent(keys, 2), 0.0f);
    // A single key has no neighbour to take a slope from, so the result is 0.
    EXPECT_EQ(AnimationCurve::SmoothTangent(std::span(keys, 1), 0), 0.0f);
}

}  // namespace
