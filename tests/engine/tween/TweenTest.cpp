/*
 * Drives tweens through real frames of a scene and checks which values they write, when their
 * callbacks run and what ends them. A test creates tweens from the scene's TweenSystem, steps some
 * frames, then inspects the recorded writes and the returned handles. A running tween reads its
 * start through the getter at its first update, then writes the eased value through the setter,
 * followed by the update callbacks and, at the end, the completion callbacks. The handle does not
 * keep the tween alive, so tests ask it whether the tween is still active.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/EngineFixture.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

using namespace Orrery::Engine;
using Orrery::Testing::AllocationCounter;

namespace {

/// A float and an int with getters and setters that count their calls.
struct Value {
    float f = 0.0f;
    int i = 0;
    // Shared by both getters, so a test can tell that a start value was not read at all.
    int reads = 0;
    // Keeps the whole sequence of writes, since some tests depend on how many there were and not
    // just on the last value.
    std::vector<float> written;
    std::vector<int> writtenInts;

    // These delegates capture this, so a Value has to stay at its address as long as a tween using
    // it can still run.
    Delegate<float()> Getter() {
        return [this] {
            ++reads;
            return f;
        };
    }
    Delegate<void(float)> Setter() {
        return [this](float v) {
            f = v;
            written.push_back(v);
        };
    }
    Delegate<int()> IntGetter() {
        return [this] {
            ++reads;
            return i;
        };
    }
    Delegate<void(int)> IntSetter() {
        return [this](int v) {
            i = v;
            writtenInts.push_back(v);
        };
    }
};

/// A component to stand as a tween target or as the owner of member setters.
class Holder : public Behaviour {
    ORRERY_TYPE(Holder, Behaviour)
    float Get() const { return value; }
    // Bound as a member delegate in the SetterOwner case below, where the tween has to end with
    // its holder although no target was set.
    void Set(float v) { value = v; }
    float value = 0.0f;
};

}  // namespace

ORRERY_DEFINE_TYPE(Holder, "Orrery.Tests.TweenHolder") {}

namespace {

class TweenTest : public Orrery::Testing::EngineFixture {
  protected:
    TweenSystem& Tweens() { return TweenSystem::Of(GetScene()); }
    /// Frames of 1/8 s: exact in binary, so tween times land on the expected fractions.
    void Steps(int count) { Frames(count, 0.125); }
};

TEST_F(TweenTest, FloatValuesFollowTheEaseFrameByFrame) {
    struct Case {
        const char* name;
        // When false, SetEase is not called and the ease serves as the expected curve alone, which
        // is how the first case checks the default.
        bool setEase;
        Ease ease;
    };
    const Case cases[] = {
        {"default (out-quad)", false, Ease::OutQuad},
        {"linear", true, Ease::Linear},
        {"in-out-sine", true, Ease::InOutSine},
        {"out-back overshoots", true, Ease::OutBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        v.f = 2.0f;
        Tween t = Tweens().FloatTo(v.Getter(), v.Setter(), 10.0f, 1.0f);
        if (c.setEase) t.SetEase(c.ease);
        for (int frame = 1; frame <= 8; ++frame) {
            Steps(1);
            // From 2 to 10 the span is 8, so the linear case stands at 2 + 8 * 0.5 = 6 after frame
            // 4.
            EXPECT_FLOAT_EQ(v.f, 2.0f + 8.0f * Evaluate(c.ease, frame / 8.0f)) << "frame " << frame;
            // The tween turns inactive within the frame that reaches its duration, 8 * 0.125 = 1
            // second, and not one frame later.
            EXPECT_EQ(t.IsActive(), frame < 8);
        }
        EXPECT_EQ(v.f, 10.0f);  // exactly the end value
        EXPECT_EQ(v.written.size(), 8u);
    }
}

TEST_F(TweenTest, TweensRunOnScaledTime) {
    Value v;
    Tweens().FloatTo(v.Getter(), v.Setter(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Time::SetTimeScale(0.5f);
    Steps(2);
    // Two frames at half speed add 2 * 0.125 * 0.5 = 0.125 seconds to a one-second linear tween.
    EXPECT_FLOAT_EQ(v.f, 0.125f);
    // At a time scale of zero the tween holds its value and does not finish.
    Time::SetTimeScale(0.0f);
    Steps(3);
    EXPECT_FLOAT_EQ(v.f, 0.125f);
}

TEST_F(TweenTest, ScaleTweensReachAUniformScaleFromAnyStart) {
    Transform& t = GetScene().CreateObject("Ball").GetTransform();
    t.SetLocalScale(Vec3(1.0f, 2.0f, 4.0f));
    // The single end number applies to all three components, each moving from its own start.
    // Halfway, at 0.25 of 0.5 seconds, (1, 2, 4) has become (0.5, 1, 2).
    Tween tween = Tweens().ScaleTo(t, 0.0f, 0.5f).SetEase(Ease::Linear);
    Steps(2);
    EXPECT_TRUE(Math::Approximately(t.LocalScale(), Vec3(0.5f, 1.0f, 2.0f)));
    Steps(2);
    EXPECT_EQ(t.LocalScale(), Vec3(0.0f));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, IntegerTweensRoundToTheNearestWithHalvesAwayFromZero) {
    struct Case {
        int start, end;
        std::vector<int> expected;  // values after each 1/8 of a linear second
    };
    // The negative row catches rounding by floor(x + 0.5), which would turn -2.5 into -2 and -7.5
    // into -7 where -3 and -8 are expected.
    const Case cases[] = {
        {0, 10, {1, 3, 4, 5, 6, 8, 9, 10}},           // 1.25 2.5 3.75 5 6.25 7.5 8.75 10
        {0, -10, {-1, -3, -4, -5, -6, -8, -9, -10}},  // halves round away from zero on both sides
        {7, 7, {7, 7, 7, 7, 7, 7, 7, 7}},             // a roll to the same value still runs its course
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        Value v;
        v.i = c.start;
        Tweens().IntTo(v.IntGetter(), v.IntSetter(), c.end, 1.0f).SetEase(Ease::Linear);
        // One frame more than the eight expected values, so a write after completion would show as
        // a ninth entry.
        Steps(9);
        EXPECT_EQ(v.writtenInts, c.expected);
    }
}

TEST_F(TweenTest, TheStartValueIsReadAtTheFirstUpdate) {
    Value late;
    late.f = 1.0f;
    Tweens().FloatTo(late.Getter(), late.Setter(), 3.0f, 1.0f).SetEase(Ease::Linear);
    late.f = 2.0f;  // changed after creation, before the first update
    EXPECT_EQ(late.reads, 0);
    Steps(4);
    EXPECT_EQ(late.reads, 1);
    // Halfway from 2 to 3 is 2.5. Had the start been read at creation, the value would be 2,
    // halfway from 1 to 3.
    EXPECT_FLOAT_EQ(late.f, 2.5f);

    // Killed in the frame it was made: never reads, never writes.
    Value killed;
    Tween k = Tweens().FloatTo(killed.Getter(), killed.Setter(), 5.0f, 1.0f);
    k.Kill();
    // Completed before its first update: the end value is written, the start never read.
    Value completed;
    // Kill(true) writes the end value at once, inside the call, and needs no start value for it.
    Tweens().IntTo(completed.IntGetter(), completed.IntSetter(), 5, 1.0f).Kill(true);
    Steps(2);
    EXPECT_EQ(killed.reads, 0);
    EXPECT_TRUE(killed.written.empty());
    EXPECT_EQ(completed.reads, 0);
    EXPECT_EQ(completed.writtenInts, std::vector<int>{5});
}

TEST_F(TweenTest, KillStopsWhereTheTweenStandsOrCompletesIt) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Value v;
        int completions = 0, updates = 0;
        Tween t = Tweens()
                      .FloatTo(v.Getter(), v.Setter(), 1.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnUpdate([&] { ++updates; })
                      .OnComplete([&] { ++completions; });
        // Four frames are 0.5 seconds, which puts the linear tween at 0.5 when it is killed.
        Steps(4);
        t.Kill(complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FLOAT_EQ(v.f, complete ? 1.0f : 0.5f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        // In the pass without completion this shows that a tween killed in place cannot be
        // completed afterwards: the value stays at 0.5.
        t.Kill(true);  // no longer active: nothing happens
        Steps(8);
        EXPECT_FLOAT_EQ(v.f, complete ? 1.0f : 0.5f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(updates, 4);  // completing by a kill runs no update callback
    }
}

TEST_F(TweenTest, KillByTargetKillsEveryTweenOfThatTargetOnly) {
    SceneObject& a = GetScene().CreateObject("A");
    SceneObject& b = GetScene().CreateObject("B");
    Value va[3], vb, loose;
    // Records the order as well as the number of completions; killing by target completes tweens
    // in the order they were created.
    std::vector<std::string> completed;
    for (int i = 0; i < 3; ++i)
        Tweens().FloatTo(va[i].Getter(), va[i].Setter(), 1.0f, 1.0f).SetTarget(a).OnComplete([&completed, i] {
            completed.push_back("a" + std::to_string(i));
        });
    Tween tb = Tweens().FloatTo(vb.Getter(), vb.Setter(), 1.0f, 1.0f).SetTarget(b).OnComplete([&] {
        completed.push_back("b");
    });
    // Has no target, so neither kill by target below may touch it.
    Tween tl = Tweens().FloatTo(loose.Getter(), loose.Setter(), 1.0f, 1.0f);
    Steps(1);

    EXPECT_EQ(Tweens().Kill(a, true), 3);
    EXPECT_EQ(completed, (std::vector<std::string>{"a0", "a1", "a2"}));
    for (const Value& v : va)
        EXPECT_EQ(v.f, 1.0f);
    // The first call ended all three, so nothing with this target is left to count or complete.
    EXPECT_EQ(Tweens().Kill(a, true), 0);
    EXPECT_TRUE(tb.IsActive());
    EXPECT_TRUE(tl.IsActive());

    EXPECT_EQ(Tweens().Kill(b), 1);
    // Killed without completion after one frame: the value stays short of its end and no "b" is
    // recorded. The untargeted tween is then the one still active.
    EXPECT_LT(vb.f, 1.0f);
    EXPECT_EQ(completed.size(), 3u);
    EXPECT_EQ(Tweens().ActiveCount(), 1u);

    // A scale tween's target is its transform unless it is given another.
    Transform& ball = GetScene().CreateObject("Ball").GetTransform();
    Tween own = Tweens().ScaleTo(ball, 0.0f, 1.0f);
    // SetTarget replaces the transform as the key, so Kill(ball) finds the first scale tween and
    // misses this one.
    Tween keyed = Tweens().ScaleTo(ball, 0.0f, 1.0f).SetTarget(b);
    EXPECT_EQ(Tweens().Kill(ball), 1);
    EXPECT_FALSE(own.IsActive());
    EXPECT_TRUE(keyed.IsActive());
}

TEST_F(TweenTest, TweensStartedByCompletionCallbacksBeginInTheNextFrame) {
    // A teleport: shrink, then grow back, both keyed to the teleport.
    SceneObject& teleport = GetScene().CreateObject("Teleport");
    Transform& ball = GetScene().CreateObject("Ball").GetTransform();
    // Filled in by the completion callback, which captures it by reference, so it has to outlive
    // the shrinking tween.
    Tween grow;
    Tweens().ScaleTo(ball, 0.0f, 0.25f).SetTarget(teleport).SetEase(Ease::Linear).OnComplete([&] {
        grow = Tweens().ScaleTo(ball, 1.0f, 0.25f).SetTarget(teleport).SetEase(Ease::Linear);
    });
    // Two frames make up the 0.25 seconds, so the second one completes the shrink and creates the
    // grow tween during that same update pass.
    Steps(2);
    EXPECT_EQ(ball.LocalScale(), Vec3(0.0f));
    EXPECT_TRUE(grow.IsActive());
    // The new tween takes no share of the frame that created it. It would otherwise already be
    // halfway here.
    EXPECT_EQ(grow.Elapsed(), 0.0f);
    Steps(1);
    // One frame of 0.125 out of 0.25 seconds, starting from the zero scale the first tween left
    // behind, which the new one reads at its first update.
    EXPECT_EQ(ball.LocalScale(), Vec3(0.5f));

    // Killing the teleport's tweens leaves the ball at its current scale.
    EXPECT_EQ(Tweens().Kill(teleport), 1);
    // Long enough for the grow tween to have finished, so an unchanged scale shows that the kill
    // took hold.
    Steps(4);
    EXPECT_EQ(ball.LocalScale(), Vec3(0.5f));
}

TEST_F(TweenTest, ADestroyedTargetOrBoundObjectKillsItsTweensSilently) {
    // The ways in which a tween can depend on an object. Each of them alone must be enough to end
    // the tween with that object.
    enum class Link { TransformOfScaleTween, Target, BoundObject, SetterOwner };
    for (const Link link :
         {Link::TransformOfScaleTween, Link::Target, Link::BoundObject, Link::SetterOwner}) {
        SCOPED_TRACE(static_cast<int>(link));
        SceneObject& doomed = GetScene().CreateObject("Doomed");
        Holder& holder = doomed.AddComponent<Holder>();
        int calls = 0;
        Tween t;
        switch (link) {
            case Link::TransformOfScaleTween:
                t = Tweens().ScaleTo(doomed.GetTransform(), 0.0f, 1.0f);
                break;
            case Link::Target:
                // The lambdas capture nothing, so the target is the sole link between this tween
                // and the doomed object.
                t = Tweens().FloatTo([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(holder);
                break;
            case Link::BoundObject:
                t = Tweens().FloatTo([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).BindTo(doomed);
                break;
            case Link::SetterOwner:
                // No target and no bound object here: the tween learns of its owner from the
                // member delegates themselves.
                t = Tweens().FloatTo(Delegate<float()>::Member<&Holder::Get>(&holder),
                                     Delegate<void(float)>::Member<&Holder::Set>(&holder), 1.0f, 1.0f);
                break;
        }
        t.OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
        Steps(1);
        EXPECT_EQ(calls, 1);
        // Destruction is deferred to the end of the frame, so the next update still runs the tween
        // and raises the count to 2.
        GetScene().Destroy(doomed);
        Steps(1);  // still there during this frame's pass; gone at its end
        EXPECT_EQ(calls, 2);
        // The object is gone, but the tween finds that out when it is next updated or killed, so
        // the handle still reports it as active.
        EXPECT_TRUE(t.IsActive());
        t.Kill(true);  // completing a tween whose object is gone calls nothing either
        // Together with the two earlier frames this passes the one-second duration, so a surviving
        // tween would have completed and raised the count.
        Steps(10);
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(Tweens().ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, ATweenOfADestroyedObjectDiesAtItsNextUpdate) {
    Value v;
    SceneObject& target = GetScene().CreateObject("Target");
    int calls = 0;
    Tween t =
        Tweens().FloatTo(v.Getter(), v.Setter(), 1.0f, 1.0f).SetTarget(target).OnComplete([&] { ++calls; });
    GetScene().DestroyImmediate(target);
    EXPECT_TRUE(t.IsActive());  // found out at the next update
    Steps(1);
    EXPECT_FALSE(t.IsActive());
    // The check for a destroyed target comes before the start value is read, so not even the
    // getter is called.
    EXPECT_EQ(v.reads, 0);
    EXPECT_TRUE(v.written.empty());
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, CallbacksRunInOrderUpdateBeforeCompletion) {
    std::vector<std::string> events;
    float value = 0.0f;
    Tween t;
    // The callbacks capture t by reference and first run during the steps below, when it has been
    // assigned. Called during this expression they would see an empty handle.
    t = Tweens()
            .FloatTo([&] { return value; },
                     [&](float v) {
                         value = v;
                         events.push_back("set");
                     },
                     1.0f, 0.25f)
            .OnUpdate([&] { events.push_back(t.IsActive() ? "update1" : "update1 (inactive)"); })
            .OnComplete([&] { events.push_back(t.IsActive() ? "complete1 (active)" : "complete1"); })
            .OnUpdate([&] { events.push_back("update2"); });
    t.OnComplete([&] { events.push_back("complete2"); });
    Steps(3);
    // Two frames fill the 0.25 seconds and the third adds nothing. Callbacks add up instead of
    // replacing each other, and update2 runs before complete1 although it was registered after it.
    // In the last frame the update callback still sees an active tween, while the completion
    // callback does not.
    EXPECT_EQ(events, (std::vector<std::string>{"set", "update1", "update2", "set", "update1", "update2",
                                                "complete1", "complete2"}));
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheFirstUpdate) {
    Value v;
    v.f = 4.0f;
    int updates = 0, completions = 0;
    Tween t =
        Tweens().FloatTo(v.Getter(), v.Setter(), 9.0f, 0.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
            ++completions;
        });
    // Even with no duration, creating the tween writes nothing and completes nothing; that waits
    // for the first update, where the end value is the single write.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(v.written.empty());
    Steps(1);
    EXPECT_EQ(v.written, std::vector<float>{9.0f});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    // A further frame must not run the completion again.
    Steps(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, HandlesAreWeakAndMisuseIsReported) {
    Value v;
    Tween t = Tweens().FloatTo(v.Getter(), v.Setter(), 1.0f, 0.125f);
    const Tween copy = t;
    EXPECT_EQ(copy, t);
    EXPECT_EQ(t.Duration(), 0.125f);
    Steps(1);
    EXPECT_FALSE(copy.IsActive());
    // A handle to a finished tween answers with neutral values instead of throwing.
    EXPECT_EQ(copy.Duration(), 0.0f);
    // A newer tween reusing the same record is not the old one.
    Tween newer = Tweens().FloatTo(v.Getter(), v.Setter(), 2.0f, 1.0f);
    Steps(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(newer.IsActive());
    EXPECT_NE(newer, t);
    // The old handle must not reach the newer tween, even if that one now occupies the same
    // record.
    t.Kill(true);
    EXPECT_TRUE(newer.IsActive());

    try {
        // Asking about or killing a finished tween is quiet, but configuring one throws, since the
        // setting could no longer have an effect. An empty handle follows the same rule.
        t.OnComplete([] {});
        FAIL() << "configuring a finished tween must fail";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("no longer active"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Tween().SetEase(Ease::Linear), EngineError);
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill();  // nothing to kill

    EXPECT_THROW(Tweens().FloatTo(v.Getter(), v.Setter(), 1.0f, -1.0f), EngineError);
    EXPECT_THROW(Tweens().IntTo(nullptr, v.IntSetter(), 1, 1.0f), EngineError);
    EXPECT_THROW(newer.OnUpdate(nullptr), EngineError);
    // Just the newer tween is counted, so the rejected creations above left nothing behind, and
    // the rejected callback did not end it.
    EXPECT_EQ(Tweens().ActiveCount(), 1u);
}

TEST_F(TweenTest, AnExceptionFromACallbackReachesTheFrameLoopAndEndsOnlyItsTween) {
    Value bad, good;
    bool thrown = false;
    int badCompletions = 0;
    Tween failing = Tweens()
                        .FloatTo(bad.Getter(), bad.Setter(), 1.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnUpdate([&] {
                            // Throws once, so the later steps can show that the system itself goes
                            // on working.
                            if (!thrown) {
                                thrown = true;
                                throw std::runtime_error("update failed");
                            }
                        })
                        .OnComplete([&] { ++badCompletions; });
    Tween next = Tweens().FloatTo(good.Getter(), good.Setter(), 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_THROW(Steps(1), std::runtime_error);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_TRUE(next.IsActive());
    EXPECT_TRUE(good.written.empty());  // not reached in the pass that failed

    Steps(1);
    // The setter had already run when the update callback threw, hence one write, and none after
    // it.
    EXPECT_EQ(bad.written.size(), 1u);
    // 0.125 is one frame's worth: the time of the failed pass is not made up for this tween.
    EXPECT_FLOAT_EQ(good.f, 0.125f);  // goes on from the next frame
    Value later;
    // A fresh tween that must complete normally, showing that the exception did not leave the
    // system stuck in its update pass.
    Tweens().FloatTo(later.Getter(), later.Setter(), 1.0f, 0.0f);
    Steps(1);
    EXPECT_EQ(later.f, 1.0f);
    EXPECT_EQ(badCompletions, 0);

    // A failing completion callback: the tween is over, later callbacks of it are skipped.
    int after = 0;
    Tweens()
        .FloatTo(later.Getter(), later.Setter(), 2.0f, 0.0f)
        .OnComplete([] { throw std::runtime_error("completion failed"); })
        .OnComplete([&] { ++after; });
    EXPECT_THROW(Steps(1), std::runtime_error);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Tweens().ActiveCount(), 1u);  // only `next` is left
}

/// Keeps one tween of its own running: each completion starts the next, through member delegates.
class Pulse : public Object {
  public:
    Pulse(TweenSystem& tweens, float period) : tweens_(tweens), period_(period) {}
    float Get() const { return value_; }
    void Set(float v) { value_ = v; }
    void Restart() {
        // The end just reached picks the next one: from 1 the value goes back to 0, otherwise to
        // 1. The member delegates hold this pointer, so a Pulse must not move while its tween
        // runs.
        tweens_
            .FloatTo(Delegate<float()>::Member<&Pulse::Get>(this),
                     Delegate<void(float)>::Member<&Pulse::Set>(this), value_ > 0.5f ? 0.0f : 1.0f, period_)
            .OnComplete(Action::Member<&Pulse::Restart>(this));
        // Includes the first call, made by the test to start the chain.
        ++restarts;
    }
    int restarts = 0;

  private:
    TweenSystem& tweens_;
    float period_;
    float value_ = 0.0f;
};

TEST_F(TweenTest, SteadyStateUpdatesAllocateNothing) {
    // 100 live tweens: 60 that restart themselves over and over, 30 long ones, 10 scale tweens.
    std::vector<std::unique_ptr<Pulse>> pulses;
    for (int i = 0; i < 60; ++i) {
        // Held by pointer so that growing the vector does not move a Pulse whose address its
        // delegates use. The periods run from 0.05 to 0.11 seconds in seven steps, which spreads
        // the restarts over different frames.
        pulses.push_back(std::make_unique<Pulse>(Tweens(), 0.05f + 0.01f * static_cast<float>(i % 7)));
        pulses.back()->Restart();
    }
    std::vector<std::unique_ptr<Pulse>> slow;
    for (int i = 0; i < 30; ++i) {
        slow.push_back(std::make_unique<Pulse>(Tweens(), 1000.0f));
        slow.back()->Restart();
    }
    for (int i = 0; i < 10; ++i)
        Tweens().ScaleTo(GetScene().CreateObject("Ball").GetTransform(), 0.0f, 1000.0f);
    Frames(120);  // callback lists and the pool reach their working size
    // Asserted before measuring, since a wrong number of tweens would make the allocation count
    // meaningless.
    ASSERT_EQ(Tweens().ActiveCount(), 100u);

    AllocationCounter::Start();
    Frames(1000);
    // The count is kept in a variable and checked after counting has stopped, so the test macros
    // cannot add allocations of their own.
    const std::size_t allocations = AllocationCounter::Stop();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(Tweens().ActiveCount(), 100u);
    // Proves that tweens really ended and were created during the run; without restarts, zero
    // allocations would say little.
    EXPECT_GT(pulses.front()->restarts, 100);
}

}  // namespace
