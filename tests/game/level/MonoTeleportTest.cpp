/*
 * Follows balls through a teleport: caught in a trigger, shrunk to nothing, moved to the exit and
 * grown to full size there. The fixture leaves the teleport bound and the layer playing, so a test
 * sends in a ball with Entering and advances fixed steps. Other tests cut that path short with a
 * restart, a game end, a removed ball or a layer that is not playing, and one looks for the catch
 * sound.
 */
#include "game/level/MonoTeleport.h"

#include <gtest/gtest.h>

#include "common/GameFixture.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class MonoTeleportTest : public Orrery::Testing::GameFixture {
  protected:
    MonoTeleportTest() {
        SceneObject& o = MakeTrigger("Teleport", {0, 0, 0}, {1, 1, 1});
        // A tilted, scaled exit: balls come out one unit along its up axis, here world -X.
        exit = &GetScene().CreateObject("Exit");
        exit->GetTransform().SetPosition({10, 0, 5});
        // A roll of 90 degrees turns up to (-1, 0, 0), so balls are expected at (10, 0, 5) + (-1,
        // 0, 0) = (9, 0, 5); the scale of 3 must not stretch that unit.
        exit->GetTransform().SetEulerAngles({0, 0, 90});
        exit->GetTransform().SetLocalScale(Vec3(3.0f));
        teleport = &o.AddComponent<MonoTeleport>();
        teleport->rigidbody = o.GetComponent<Rigidbody>();
        teleport->pointExit = &exit->GetTransform();
        teleport->Bind(Layer());
        Layer().SetPlaying(true);
    }
    /// A half-size ball just inside the trigger, rolling along +X (caught in the next step).
    ActorBall& Entering() {
        ActorBall& ball = SpawnBall({-0.3f, 0, 0}, {2, 0, 0});
        ball.GetTransform().SetLocalScale(Vec3(0.5f));
        return ball;
    }
    float Scale(const ActorBall& ball) const { return ball.GetTransform().LocalScale().x; }
    /// Steps until the ball has shrunk to nothing; returns the number of steps.
    int Shrink(ActorBall& ball) {
        int n = 0;
        // The cap of 100 steps ends the loop for a ball that is never caught, so a test goes on to
        // its checks instead of hanging.
        while (Scale(ball) > 0.0f && n < 100) {
            Steps(1);
            ++n;
        }
        return n;
    }

    SceneObject* exit = nullptr;
    MonoTeleport* teleport = nullptr;
};

TEST_F(MonoTeleportTest, ABallComesOutAtTheExitPlusItsUpAxisAndGrowsToFullSize) {
    ActorBall& ball = Entering();
    const int steps = Shrink(ball);
    // 0.25 / 0.02 = 12.5, so the thirteenth step is the first to reach the end of the shrink, and
    // the ball is already at the exit after it.
    EXPECT_EQ(steps, 13) << "0.25 s in frames of 0.02 s";
    const Vec3 out = ball.GetTransform().Position();
    EXPECT_NEAR(out.x, 9.0f, 1e-5f);
    EXPECT_NEAR(out.y, 0.0f, 1e-5f);
    EXPECT_NEAR(out.z, 5.0f, 1e-5f);
    Steps(1);
    const Vec3 next = ball.GetTransform().Position();
    EXPECT_NEAR(next.x, 9.0f + 2.0f * 0.02f, 1e-5f) << "rolls on from the exit with its own velocity";
    EXPECT_EQ(ball.velocity, Vec3(2, 0, 0));
    // With the step above this makes 14 steps, 0.28 s; the ball ends at scale 1, not at the 0.5 it
    // came in with.
    Steps(13);
    EXPECT_EQ(Scale(ball), 1.0f);
}

TEST_F(MonoTeleportTest, ARestartDuringTheShrinkLeavesTheBallRollingAtItsReducedSize) {
    for (const bool gameEnd : {false, true}) {
        SCOPED_TRACE(gameEnd ? "game end" : "restart");
        ActorBall& ball = Entering();
        Steps(5);
        gameEnd ? teleport->ResetOnGameEnd() : teleport->ResetOnRestart();
        const float scale = Scale(ball);
        EXPECT_GT(scale, 0.0f);
        EXPECT_LT(scale, 0.5f);
        const float x = ball.GetTransform().Position().x;
        Steps(20);
        // 20 steps at 2 units per second cover 0.8; a shrink still running would have ended in
        // this time and put the ball at x = 9 or beyond.
        EXPECT_NEAR(ball.GetTransform().Position().x, x + 20 * 2.0f * 0.02f, 1e-4f)
            << "not moved to the exit";
        EXPECT_EQ(Scale(ball), scale);
        GetScene().Destroy(ball.Owner());
        Steps(1);
    }
}

TEST_F(MonoTeleportTest, ARestartDuringTheGrowthLeavesTheBallAtItsCurrentSize) {
    ActorBall& ball = Entering();
    Shrink(ball);
    Steps(5);
    teleport->ResetOnRestart();
    const float scale = Scale(ball);
    EXPECT_GT(scale, 0.0f);
    EXPECT_LT(scale, 1.0f);
    Steps(20);
    EXPECT_EQ(Scale(ball), scale);
}

TEST_F(MonoTeleportTest, ABallRemovedDuringTheShrinkIsNotTouched) {
    ActorBall& ball = Entering();
    Steps(3);
    ball.Destroy();
    Steps(1);
    const Vec3 at = ball.GetTransform().Position();
    // The handle tells when the object is gone; `ball` is a plain reference, so the loop reads it
    // only after asking the handle.
    Handle<ActorBall> h(ball);
    for (int i = 0; i < 20 && h.Alive(); ++i) {
        EXPECT_EQ(ball.GetTransform().Position(), at);
        Steps(1);
    }
    EXPECT_FALSE(h.Alive());
}

TEST_F(MonoTeleportTest, NothingIsCaughtWhileNotPlaying) {
    Layer().SetPlaying(false);
    ActorBall& ball = Entering();
    Steps(20);
    EXPECT_EQ(Scale(ball), 0.5f);
    EXPECT_NEAR(ball.GetTransform().Position().x, -0.3f + 20 * 2.0f * 0.02f, 1e-4f);
}

}  // namespace

#include "engine/audio/WavWriter.h"
#include "game/services/ProcessorSoundPool.h"

namespace {

TEST_F(MonoTeleportTest, ACatchPlaysItsSoundThroughThePoolWhenOneIsAuthored) {
    const std::vector<std::int16_t> samples(4410, 800);
    const auto clip = AudioClip::FromWav(WavWriter::Encode(samples, 44100), "teleport.wav");
    Entering();
    Steps(2);
    EXPECT_TRUE(ProcessorSoundPool::Default().SoundPool().empty()) << "no clip, no sound";
    // The first ball went in without a clip and left the pool empty, so the one entry counted
    // below belongs to the second catch.
    teleport->audioOnCatch.clip = clip.get();
    Entering();
    Steps(2);
    ASSERT_EQ(ProcessorSoundPool::Default().SoundPool().size(), 1u);
    EXPECT_EQ(ProcessorSoundPool::Default().SoundPool()[0].audioSource->Clip(), clip.get());
}

}  // namespace
