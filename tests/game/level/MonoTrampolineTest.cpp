/*
 * Measures the flight a trampoline gives a ball: the catch turns the ball's velocity to the
 * trampoline's facing and clears its `move` flag, an arc carries it over a set distance, and
 * landing sets the flag again. The fixture supplies the trampoline, its two clips and a playing
 * layer; Caught and Land bracket a flight, and Arc gives the expected position in between. The
 * return to the default clip is timed apart from the flight, so it is checked through the player's
 * current clip.
 */
#include "game/level/MonoTrampoline.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/GameFixture.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

constexpr float Step = 0.02f;

class MonoTrampolineTest : public Orrery::Testing::GameFixture {
  protected:
    MonoTrampolineTest() {
        // Facing +X; the arc rises from 0.2 to 2 and lands at 0.4 over 4 units.
        SceneObject& o = MakeTrigger("Trampoline", {0, 0, 0}, {1, 1, 1});
        o.GetTransform().SetEulerAngles({0, 90, 0});
        // The channels of both clips address this child by name, so the name here and in
        // AddChannel must agree.
        SceneObject& spring = GetScene().CreateObject("Spring", &o.GetTransform());
        idle.SetLength(10.0f);
        idle.AddChannel("Spring", "Transform.localPosition.y", AnimationCurve::Linear(0, 0, 10, 1));
        enter.SetLength(1.0f);
        enter.AddChannel("Spring", "Transform.localPosition.y", AnimationCurve::Linear(0, 0, 1, -1));
        player = &o.AddComponent<AnimationPlayer>();
        player->AddClip(idle);
        player->AddClip(enter);
        player->SetDefaultClip(&idle);
        trampoline = &o.AddComponent<MonoTrampoline>();
        trampoline->rigidbody = o.GetComponent<Rigidbody>();
        trampoline->animationPlayer = player;
        trampoline->animOnEnter = &enter;
        trampoline->curveHeightMove = AnimationCurve({{0, 0.1f}, {0.5f, 1}, {1, 0.2f}});
        trampoline->height = 2.0f;
        trampoline->distance = 4.0f;
        trampoline->Bind(Layer());
        (void)spring;
        Layer().SetPlaying(true);
    }
    /// Where the flight puts the ball at progress t.
    Vec3 Arc(float t) const {
        // The trampoline stands at the origin and faces +X, so z is 0 and the ball's side offset
        // of -0.2 drops out. The height is absolute and does not depend on where the ball came in.
        return {trampoline->distance * t, trampoline->curveHeightMove.Evaluate(t) * trampoline->height, 0};
    }
    /// A ball just inside the trigger, moving across it at `speed` (caught in the next step).
    ActorBall& Caught(float speed) {
        ActorBall& ball = SpawnBall({-0.3f, 0, -0.2f}, {0, 0, speed});
        Steps(1);
        EXPECT_FALSE(ball.move) << "caught in the first step";
        return ball;
    }
    /// Steps until the ball lands (its move flag is back); returns the number of steps.
    int Land(ActorBall& ball, int limit = 200) {
        int n = 0;
        // The limit keeps a ball that never lands from looping forever; the caller then sees the
        // limit as its count.
        while (!ball.move && n < limit) {
            Steps(1);
            ++n;
        }
        return n;
    }
    static void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
    bool DefaultJustStarted() const {
        // A clip started in the last step has played for at most that step; the small margin
        // absorbs float rounding.
        return player->CurrentClip() == &idle && player->Playback().Time() <= Step + 1e-4f;
    }

    // The tests compare the player's current clip with these by address, so they have to stay in
    // place while the player is in use.
    AnimationClip idle, enter;
    AnimationPlayer* player = nullptr;
    MonoTrampoline* trampoline = nullptr;
};

TEST_F(MonoTrampolineTest, AFlightStartsInsideTheCatchAndLandsExactlyAboveTheEndAtTheCaughtSpeed) {
    ActorBall& ball = Caught(3.0f);
    ExpectNear(ball.velocity, {3, 0, 0});
    Steps(1);
    // The flight takes distance / ballSpeed; the ball's own speed of 3 returns only after the
    // landing.
    const float timeToMove = 4.0f / Data().ballSpeed;
    {
        SCOPED_TRACE("the first step's position was queued within the catch");
        ExpectNear(ball.GetTransform().Position(), Arc(Step / timeToMove));
    }
    Steps(1);
    {
        SCOPED_TRACE("the flight moves at the game's ball speed, not the ball's");
        ExpectNear(ball.GetTransform().Position(), Arc(2.0f * Step / timeToMove));
    }
    const int steps = Land(ball);
    // Two steps were taken before Land, so they are added back; the tolerance of one step covers a
    // flight time that is not a whole number of steps.
    EXPECT_NEAR(static_cast<float>(steps + 2), timeToMove / Step, 1.0f);
    const Vec3 landed = ball.GetTransform().Position();
    EXPECT_NEAR(landed.x, 4.0f, 1e-5f);
    EXPECT_NEAR(landed.z, 0.0f, 1e-5f);
    EXPECT_NEAR(landed.y, 0.4f, 1e-5f) << "curve(1) × height: absolute, not above the start";
    EXPECT_EQ(ball.rigidbody->Velocity(), Vec3(0.0f));
    Steps(1);
    ExpectNear(ball.GetTransform().Position(), landed + Vec3(3.0f * Step, 0, 0));
}

TEST_F(MonoTrampolineTest, AFasterFlightCoversTheSameDistance) {
    trampoline->speedMultiplier = 2.0f;
    ActorBall& ball = Caught(3.0f);
    const int steps = Land(ball);
    EXPECT_NEAR(static_cast<float>(steps), 4.0f / (2.0f * Data().ballSpeed) / Step, 1.0f);
    EXPECT_NEAR(ball.GetTransform().Position().x, 4.0f, 1e-5f);
}

TEST_F(MonoTrampolineTest, ADistanceOfZeroSendsTheBallOnFromWhereItEntered) {
    trampoline->distance = 0.0f;
    // Spawned directly because Caught expects the ball to be in flight after its step, which does
    // not happen here.
    ActorBall& ball = SpawnBall({-0.3f, 0, -0.2f}, {0, 0, 3});
    Steps(1);
    EXPECT_TRUE(ball.move) << "no flight: back to rolling within the catch";
    ExpectNear(ball.velocity, {3, 0, 0});
    const Vec3 entered = ball.GetTransform().Position();
    Steps(1);
    ExpectNear(ball.GetTransform().Position(), entered + Vec3(3.0f * Step, 0, 0));
}

TEST_F(MonoTrampolineTest, ABallRemovedInFlightIsLeftToItsOwnRemoval) {
    ActorBall& ball = Caught(3.0f);
    Steps(5);
    ball.Destroy();
    Steps(1);  // the move queued before the removal still applies
    const Vec3 at = ball.GetTransform().Position();
    Steps(8);
    EXPECT_EQ(ball.GetTransform().Position(), at);
    EXPECT_FALSE(ball.move) << "not set back";
}

TEST_F(MonoTrampolineTest, ABallCaughtStandingStillLandsAndStaysStill) {
    ActorBall& ball = Caught(0.0f);
    const int steps = Land(ball);
    EXPECT_NEAR(static_cast<float>(steps), 4.0f / Data().ballSpeed / Step, 1.0f)
        << "the flight is timed by the game's ball speed";
    const Vec3 landed = ball.GetTransform().Position();
    EXPECT_NEAR(landed.x, 4.0f, 1e-5f);
    EXPECT_EQ(ball.velocity, Vec3(0.0f));
    Steps(10);
    EXPECT_EQ(ball.GetTransform().Position(), landed);
}

TEST_F(MonoTrampolineTest, TwoCatchesFlyApartAndEachFallsBackToTheDefaultClip) {
    // Balls 0.1 s apart fly 0.75 apart, more than a ball's width, and after landing the first rolls away
    // from the second.
    trampoline->speedMultiplier = 1.5f;
    ActorBall& first = Caught(10.0f);
    EXPECT_EQ(player->CurrentClip(), &enter);
    Steps(4);
    ActorBall& second = Caught(10.0f);  // 0.1 s after the first
    EXPECT_EQ(player->CurrentClip(), &enter);
    EXPECT_LE(player->Playback().Time(), Step + 1e-4f) << "the enter clip restarted";
    std::vector<int> defaultStarts;
    // The second catch came 5 frames after the first, so the first return is due at frame 10 and
    // the second at 5 + 10 = 15. A new catch does not cancel the earlier return: the default clip
    // comes back at 10 although the enter clip restarted at 5.
    for (int frame = 5; frame <= 20; ++frame) {  // frames counted from the first catch
        // Looked at before the step, so `frame` numbers the state already reached.
        if (DefaultJustStarted()) defaultStarts.push_back(frame);
        Steps(1);
    }
    EXPECT_EQ(defaultStarts, (std::vector<int>{10, 15})) << "0.2 s after each catch";
    Land(first);
    EXPECT_FALSE(second.move) << "the second flight runs on its own";
    Land(second);
    // The first ball lands 5 frames ahead and rolls on at 10 units per second: 10 × 5 × 0.02 = 1,
    // so it is at x = 5 when the second lands at 4.
    EXPECT_NEAR(first.GetTransform().Position().x, 4.0f + 10.0f * 5 * Step, 1e-3f);
    EXPECT_NEAR(second.GetTransform().Position().x, 4.0f, 1e-5f);
}

TEST_F(MonoTrampolineTest, NothingIsCaughtWhileNotPlaying) {
    Layer().SetPlaying(false);
    ActorBall& ball = SpawnBall({-0.3f, 0, -0.2f}, {0, 0, 3});
    Steps(10);
    EXPECT_TRUE(ball.move);
    EXPECT_EQ(ball.velocity, Vec3(0, 0, 3));
    EXPECT_NE(player->CurrentClip(), &enter);
}

TEST_F(MonoTrampolineTest, AResetStopsFlightsAndClipResets) {
    for (const bool gameEnd : {false, true}) {
        SCOPED_TRACE(gameEnd ? "game end" : "restart");
        ActorBall& ball = Caught(3.0f);
        Steps(3);
        gameEnd ? trampoline->ResetOnGameEnd() : trampoline->ResetOnRestart();
        Steps(1);  // the move queued before the reset still applies
        const Vec3 at = ball.GetTransform().Position();
        // 20 steps are 0.4 s, twice the 0.2 s after which the default clip would have come back.
        Steps(20);
        EXPECT_EQ(ball.GetTransform().Position(), at) << "left where it was";
        EXPECT_FALSE(ball.move);
        EXPECT_EQ(player->CurrentClip(), &enter) << "no return to the default clip";
        // The stopped ball would stay where it hangs, so it is removed before the second pass
        // sends in another.
        GetScene().Destroy(ball.Owner());
        Steps(1);
    }
}

}  // namespace
