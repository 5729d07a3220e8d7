/*
 * Runs a forwarder by itself: a ball entering its trigger is seated, waits for a time that depends
 * on the side it came from, and is let out along the forward axis at the speed it brought. The
 * fixture builds the trigger, rotor and seats by hand, fills the component's fields before Bind
 * and turns play on. Waiting times are tested in frames of 0.125 s, and 0.02 s frames serve where
 * single physics steps matter.
 */
#include "game/level/MonoForwarder.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/GameFixture.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

/// Frames of an exact binary fraction of a second, so waiting times add up exactly.
constexpr double Frame = 0.125;

class MonoForwarderTest : public Orrery::Testing::GameFixture {
  protected:
    MonoForwarderTest() {
        // Facing +X: balls are let out at (2, 0, 0) heading +X.
        SceneObject& o = MakeTrigger("Forwarder", {0, 0, 0}, {2, 1, 2});
        o.GetTransform().SetEulerAngles({0, 90, 0});
        rotor = &GetScene().CreateObject("Rotor", &o.GetTransform());
        forwarder = &o.AddComponent<MonoForwarder>();
        forwarder->rigidbody = o.GetComponent<Rigidbody>();
        forwarder->collider = o.GetComponent<Collider>();
        forwarder->viewToRotate = rotor;
        // The seats are children of the rotor, so they turn with it. Two of them means that a
        // third ball finds no place.
        for (const char* name : {"Seat 0", "Seat 1"})
            forwarder->seats.emplace_back(&GetScene().CreateObject(name, &rotor->GetTransform()));
        forwarder->Bind(Layer());
        Layer().SetPlaying(true);
    }
    SceneObject& Seat(int i) const { return *forwarder->seats[static_cast<std::size_t>(i)]; }
    /// A ball inside the trigger on the side `side` of the centre, rolling toward it at speed 5.
    ActorBall& Entering(Vec3 side) { return SpawnBall(side * 0.9f, -side * 5.0f); }
    // A seated ball is switched off rather than destroyed, so its component can still be read and
    // released later.
    bool Seated(const ActorBall& ball) const { return !ball.Owner().ActiveSelf(); }
    void Play(int frames) { Frames(frames, Frame); }

    SceneObject* rotor = nullptr;
    MonoForwarder* forwarder = nullptr;
};

TEST_F(MonoForwarderTest, TheWaitDependsOnTheSideTheBallCameFrom) {
    struct Case {
        const char* side;
        Vec3 from;
        float angle;
        int frames;  // seated frames: (angle + 360) / 90 seconds
    };
    // The angle is the side's heading around Y with +Z as zero, and one full turn is added to it.
    // For +X the wait is (90 + 360) / 90 = 5 s, which is 5 / 0.125 = 40 frames.
    const Case cases[] = {
        {"+Z", {0, 0, 1}, 0.0f, 32},
        {"+X", {1, 0, 0}, 90.0f, 40},
        {"-X", {-1, 0, 0}, 270.0f, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        ActorBall& ball = Entering(c.from);
        Play(1);  // caught in the frame's first physics step and ticked once
        ASSERT_TRUE(Seated(ball));
        ASSERT_EQ(forwarder->Passengers().size(), 1u);
        const MonoForwarder::Passenger& p = forwarder->Passengers()[0];
        EXPECT_NEAR(p.angleYStart, c.angle, 1e-3f);
        EXPECT_NEAR(p.requiredTime, (c.angle + 360.0f) / 90.0f, 1e-4f);
        EXPECT_EQ(p.seat.Get(), &Seat(0));
        EXPECT_TRUE(Seat(0).ActiveSelf());
        // One frame has already run, so this brings the total to one less than the wait. For +Z
        // that is 31 frames or 3.875 s, and the next frame reaches 4 s.
        Play(c.frames - 2);
        EXPECT_TRUE(Seated(ball)) << "one frame before the wait is over";
        Play(1);
        ASSERT_FALSE(Seated(ball));
        EXPECT_FALSE(Seat(0).ActiveSelf());
        EXPECT_TRUE(forwarder->Passengers().empty());
        const Transform& t = ball.GetTransform();
        EXPECT_NEAR(t.Position().x, 2.0f, 1e-4f);
        EXPECT_NEAR(t.Position().z, 0.0f, 1e-4f);
        EXPECT_LT(Math::Angle(t.Rotation(), Math::LookRotation({1, 0, 0})), 1e-2f);
        EXPECT_NEAR(ball.velocity.x, 5.0f, 1e-4f) << "out along the forward axis at the speed it came with";
        EXPECT_NEAR(ball.velocity.z, 0.0f, 1e-4f);
        // The ball rolls by its own velocity field, so the physics body must be left without any
        // speed.
        EXPECT_EQ(ball.rigidbody->Velocity(), Vec3(0.0f));
        GetScene().Destroy(ball.Owner());
        Play(1);
    }
}

TEST_F(MonoForwarderTest, AReleasedBallRollsOnFromTheReleasePoint) {
    forwarder->rotationSpeed = -90.0f;  // a negative wait: out at the first playing frame
    ActorBall& ball = Entering({0, 0, 1});
    Play(1);
    ASSERT_FALSE(Seated(ball));
    EXPECT_TRUE(forwarder->Passengers().empty());
    // The release leaves the ball exactly at x = 2; one physics step at speed 5 then adds 5 × 0.02
    // = 0.1.
    Frames(1, 0.02);
    EXPECT_NEAR(ball.GetTransform().Position().x, 2.0f + 5.0f * 0.02f, 1e-4f);
}

TEST_F(MonoForwarderTest, TwoPassengersDueInOneFrameAreBothReleased) {
    // Both balls start inside the trigger on the +Z side, so they are caught together and get the
    // same 4 s wait. Removing one passenger must not make the forwarder skip the other in that
    // frame.
    ActorBall& a = SpawnBall({0, 0, 0.9f}, {0, 0, -5});
    ActorBall& b = SpawnBall({0, 0, 0.35f}, {0, 0, -5});
    Play(1);
    ASSERT_EQ(forwarder->Passengers().size(), 2u);
    EXPECT_EQ(forwarder->Passengers()[0].requiredTime, forwarder->Passengers()[1].requiredTime);
    Play(30);
    EXPECT_TRUE(Seated(a) && Seated(b));
    Play(1);
    EXPECT_FALSE(Seated(a));
    EXPECT_FALSE(Seated(b));
    EXPECT_TRUE(forwarder->Passengers().empty());
    EXPECT_FALSE(Seat(0).ActiveSelf());
    EXPECT_FALSE(Seat(1).ActiveSelf());
}

TEST_F(MonoForwarderTest, WithEverySeatTakenAFurtherBallPassesBy) {
    ActorBall& a = Entering({0, 0, 1});
    ActorBall& b = Entering({1, 0, 0});
    // Seats go to the balls in the order they were spawned here, so this third one keeps its
    // velocity and stays active.
    ActorBall& c = Entering({-1, 0, 0});
    Frames(1, 0.02);
    EXPECT_TRUE(Seated(a));
    EXPECT_TRUE(Seated(b));
    EXPECT_FALSE(Seated(c));
    EXPECT_EQ(c.velocity, Vec3(5, 0, 0));
    EXPECT_EQ(forwarder->Passengers().size(), 2u);
}

TEST_F(MonoForwarderTest, AStillRotorKeepsItsPassengersUntilARestartRemovesThem) {
    forwarder->rotationSpeed = 0.0f;
    const Quat rotorStart = rotor->GetTransform().LocalRotation();
    ActorBall& a = Entering({0, 0, 1});
    ActorBall& b = Entering({1, 0, 0});
    // These 200 frames are 25 s, far beyond the 4 s and 5 s the two sides would wait at 90 degrees
    // per second.
    Play(200);
    EXPECT_TRUE(Seated(a) && Seated(b));
    EXPECT_EQ(rotor->GetTransform().LocalRotation(), rotorStart);
    // Handles are taken before the reset because the balls are about to be deleted, and a plain
    // reference could not be asked whether its ball still exists.
    Handle<ActorBall> ha(a), hb(b);
    forwarder->ResetOnRestart();
    EXPECT_TRUE(forwarder->Passengers().empty());
    EXPECT_FALSE(Seat(0).ActiveSelf());
    EXPECT_FALSE(Seat(1).ActiveSelf());
    Play(1);
    EXPECT_FALSE(ha.Alive()) << "removed at once, without a shrink";
    EXPECT_FALSE(hb.Alive());
}

TEST_F(MonoForwarderTest, AtGameEndPassengersStaySeatedAndTheirTimersStandWhileTheRotorSpins) {
    ActorBall& ball = Entering({0, 0, 1});
    Play(1);
    forwarder->ResetOnGameEnd();
    Layer().SetPlaying(false);
    const float elapsed = forwarder->Passengers()[0].elapsedTime;
    const Quat rotorStart = rotor->GetTransform().LocalRotation();
    // Eight frames of 0.125 s turn the rotor by 90 degrees while the passenger's elapsed time must
    // not change at all.
    Play(8);  // one second
    EXPECT_TRUE(Seated(ball));
    EXPECT_TRUE(Seat(0).ActiveSelf());
    EXPECT_EQ(forwarder->Passengers()[0].elapsedTime, elapsed);
    EXPECT_NEAR(Math::Angle(rotor->GetTransform().LocalRotation(), rotorStart), 90.0f, 1e-2f)
        << "the rotor spins whether or not the game is played";
}

TEST_F(MonoForwarderTest, NothingIsCaughtWhileNotPlaying) {
    Layer().SetPlaying(false);
    ActorBall& ball = Entering({0, 0, 1});
    // Five steps of 0.1 bring the ball from z = 0.9 to 0.4, still over the trigger, so it had
    // every chance to be caught.
    Frames(5, 0.02);
    EXPECT_FALSE(Seated(ball));
    EXPECT_TRUE(forwarder->Passengers().empty());
    EXPECT_FALSE(Seat(0).ActiveSelf());
}

}  // namespace
