/*
 * Drives the tween service by hand, one pass at a time, and checks the values that its tweens hand
 * to a recording setter. The fixture adds the service to the start layer; tests then create tweens
 * through static calls, each tied to a target address by which a later kill finds it. A finished
 * or killed tween stays in the count until the pass for its kind removes it, so the tests run
 * TickLate or TickFixed before they read Count.
 */
#include "game/services/ProcessorTweens.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "game/util/Functions.h"

using namespace Orrery::Engine;
using Orrery::Source::Functions;
using Orrery::Source::ProcessorTweens;
using ServiceTween = ProcessorTweens::Tween;

namespace {

class TweensTest : public Orrery::Testing::EngineFixture {
  protected:
    TweensTest() : service(StartLayer().Add<ProcessorTweens>()) {}
    ProcessorTweens::Setter Record() {
        return [this](const std::any& v) { values.push_back(std::any_cast<float>(v)); };
    }
    ProcessorTweens& service;
    std::vector<float> values;
    int completions = 0;
    // Only the addresses of these two matter, as the keys that DO and DOKill share; their values
    // are not read.
    int target = 0, other = 0;
};

TEST_F(TweensTest, TheCurveIsStretchedToTheDuration) {
    // one second on a curve whose last key is at 2 s: at 0.5 s it reads the curve at time 1
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    ProcessorTweens::DO(&target, Record(), 1.0f, line, [this] { ++completions; });
    EXPECT_TRUE(values.empty()) << "nothing before the first update";
    service.Tick(0.5f);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 5.0f, 1e-4f);
    // The time now reaches the 1 s duration, so this single step records two values, taking the
    // total from 1 to 3, and completes the tween.
    service.Tick(0.5f);
    EXPECT_EQ(values.size(), 3u) << "the last update hands the curve's value at its end, then the last key's";
    EXPECT_EQ(completions, 1);
    service.TickLate(0.0f);
    EXPECT_EQ(service.Count(), 0u);
}

TEST_F(TweensTest, ADurationCoveredByOneStepCompletesAtOnce) {
    AnimationCurve bump({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f, 0.0f}});
    Functions::DOCurveTween(&target, Record(), bump, [this] { ++completions; });
    // A 5 s step goes far past the last key at 1 s, yet the curve is read at its end: 3 is
    // recorded from the curve, then 3 from the last key.
    service.Tick(5.0f);
    EXPECT_EQ(values, (std::vector<float>{3.0f, 3.0f}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, KillByTargetTakesTheOldestOnlyWithOrWithoutCompletion) {
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        ProcessorTweens::DO(&target, Record(), 1.0f, line, [this] { ++completions; });
    ProcessorTweens::DO(&other, Record(), 1.0f, line);
    // Killing with completion hands over the end value 1 and runs the callback at once, without a
    // Tick.
    ProcessorTweens::DOKill(&target, true);
    EXPECT_EQ(values, (std::vector<float>{1.0f}));
    EXPECT_EQ(completions, 1);
    ProcessorTweens::DOKill(&target, false);  // finds the same killed tween again before removal
    EXPECT_EQ(completions, 1);
    service.TickLate(0.0f);
    EXPECT_EQ(service.Count(), 3u);
    values.clear();
    // The pass above removed the first tween, so this kill reaches the next oldest one on the
    // target.
    Functions::DOKillTween(&target, false);
    EXPECT_TRUE(values.empty());
    service.TickLate(0.0f);
    EXPECT_EQ(service.Count(), 2u);
}

TEST_F(TweensTest, KilledTweensStillRunTheirPassAndPassesRemoveByKind) {
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Handle<ServiceTween> fixed = ProcessorTweens::DO(&target, Record(), 1.0f, line);
    fixed->updateType = ServiceTween::UpdateType::TickFixed;
    service.Tick(0.5f);
    service.TickLate(0.5f);
    EXPECT_TRUE(values.empty()) << "a physics-step tween ignores the frame passes";
    fixed->Kill(false);
    service.TickLate(0.0f);
    EXPECT_EQ(service.Count(), 1u) << "the late pass does not remove physics-step tweens";
    service.TickFixed(0.25f);
    EXPECT_EQ(values.size(), 1u) << "a killed tween is still updated by its pass";
    EXPECT_EQ(service.Count(), 0u);
    EXPECT_FALSE(fixed.Alive());

    Handle<ServiceTween> t = ProcessorTweens::DO(&target, Record(), 1.0f, line, [this] { ++completions; });
    // 5 s is cut down to the 1 s duration, which leaves the tween at its end, so that a Tick of
    // zero length is enough to complete it.
    t->SetTimePassed(5.0f);
    EXPECT_FLOAT_EQ(t->TimePassed(), 1.0f);
    service.Tick(0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, CreationErrors) {
    // An empty curve is refused during creation, which leaves no tween behind in the service.
    EXPECT_THROW(ProcessorTweens::DO(&target, Record(), 1.0f, AnimationCurve()), EngineError);
    EXPECT_EQ(service.Count(), 0u);
    ProcessorTweens::DO(&target, ProcessorTweens::Setter(), 1.0f, AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_THROW(service.Tick(0.1f), EngineError) << "a tween without a setter fails at its first update";
}

}  // namespace
