/*
 * Drops motionless balls into the active section's receiver, runs frames of 0.02 s and compares
 * the count with the lit seats and the state of the section. The spawners are stopped first, so
 * only delivered balls can change the count.
 */
#include "game/level/MonoBallReceiver.h"

#include <gtest/gtest.h>

#include "common/SpineFixture.h"
#include "engine/storage/SaveStore.h"
#include "game/ui/MonoUI.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class ReceiverTest : public Orrery::Testing::SpineFixture {
  protected:
    /// Drops a ball into the current receiver's trigger.
    ActorBall& Deliver() {
        // Current() is read at each call, so once a section is completed the next ball goes to the
        // following section's receiver.
        const Vec3 at = MonoBallReceiver::Current()->GetTransform().Position();
        return SpawnBall(at, {0, 0, 0});
    }
    // A lit seat is an active object. This number can differ from receivedBalls, which also counts
    // balls that found no seat.
    int SeatsLit(const MonoBallReceiver& r) {
        int n = 0;
        for (const auto& s : r.seats)
            n += s->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(ReceiverTest, CountsLightSeatsAndTheThirdBallCompletesTheSection) {
    StartGame([] { SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", 1); });
    Layer().SetPlaying(true);
    StopSpawners();
    // The camera takes the second level's view in the first frame; until then balls there are out of
    // its range and removed at once.
    Frames(1, 0.02);
    MonoBallReceiver& first = *MonoBallReceiver::Current();
    EXPECT_EQ(SeatsLit(first), 0);
    Deliver();
    Frames(1, 0.02);
    EXPECT_EQ(first.receivedBalls, 1);
    EXPECT_EQ(SeatsLit(first), 1);
    Deliver();
    Frames(1, 0.02);
    // the third and a fourth ball arrive in the same physics step
    ActorBall& third = Deliver();
    // Both balls are spawned before the frame runs, so both go to the first receiver. The one
    // handled second finds the section already complete, so the count stays at 3.
    ActorBall& fourth = Deliver();
    Frames(1, 0.02);
    EXPECT_TRUE(third.Destroyed());
    EXPECT_TRUE(fourth.Destroyed()) << "removed, not counted";
    EXPECT_EQ(first.receivedBalls, 3);
    EXPECT_EQ(Level(1).curSectionIndex, 1);
    EXPECT_NE(MonoBallReceiver::Current(), &first);
    EXPECT_FALSE(first.SectionEnabled());
}

TEST_F(ReceiverTest, NothingHappensWhileNotPlaying) {
    StartGame();
    ActorBall& ball = Deliver();
    Frames(2, 0.02);
    EXPECT_FALSE(ball.Destroyed()) << "a ball entering while the menu is shown keeps rolling";
    EXPECT_EQ(MonoBallReceiver::Current()->receivedBalls, 0);
}

TEST_F(ReceiverTest, ARequirementOfZeroCompletesAtTheFirstBallWithoutASeat) {
    StartGame();
    Layer().SetPlaying(true);
    StopSpawners();
    MonoBallReceiver& r = *MonoBallReceiver::Current();
    r.requireToReceive = 0;
    Deliver();
    Frames(1, 0.02);
    EXPECT_EQ(SeatsLit(r), 0);
    EXPECT_TRUE(Layer().PlayerWon());
    EXPECT_EQ(MonoUI::Default().CurState(), MonoUI::State::Win);
}

TEST_F(ReceiverTest, TheCountDecaysAfterTheGraceTimeFromTheFront) {
    StartGame();
    Layer().SetPlaying(true);
    StopSpawners();
    MonoBallReceiver& r = *MonoBallReceiver::Current();
    r.requireToReceive = 10;
    r.timeToDecrease = 2.0f;
    // The loss gathers at 0.5 per second once 2 s have passed without a ball. A whole ball takes 1
    // / 0.5 = 2 s more, so the first goes about 4 s after the last delivery.
    r.decreassing = 0.5f;
    Deliver();
    Frames(1, 0.02);
    Deliver();
    Frames(1, 0.02);
    ASSERT_EQ(r.receivedBalls, 2);
    Frames(190, 0.02);  // 3.8 s after the last ball
    EXPECT_EQ(r.receivedBalls, 2);
    Frames(15, 0.02);  // past 4 s: two of grace, two to gather 1.0
    EXPECT_EQ(r.receivedBalls, 1);
    EXPECT_FALSE(r.seats[0]->ActiveSelf()) << "seats empty from the front";
    EXPECT_TRUE(r.seats[1]->ActiveSelf());
    // The grace time is not waited for again: 100 frames are 2 s, enough to gather another 1.0 and
    // lose the second ball.
    Frames(100, 0.02);
    EXPECT_EQ(r.receivedBalls, 0);
    Frames(300, 0.02);
    EXPECT_EQ(r.receivedBalls, 0) << "never below zero";
    Deliver();
    Frames(1, 0.02);
    EXPECT_TRUE(r.seats[0]->ActiveSelf()) << "the next ball lights the first seat again";
}

TEST_F(ReceiverTest, BallsBeyondTheSeatsStillCount) {
    StartGame();
    Layer().SetPlaying(true);
    StopSpawners();
    MonoBallReceiver& r = *MonoBallReceiver::Current();
    // Five is more than the three seats and the four balls delivered, so the section stays open
    // and the fourth ball counts without lighting anything.
    r.requireToReceive = 5;
    for (int i = 0; i < 4; ++i) {
        Deliver();
        Frames(1, 0.02);
    }
    EXPECT_EQ(r.receivedBalls, 4);
    EXPECT_EQ(SeatsLit(r), 3);
    r.ResetOnRestart();
    EXPECT_EQ(r.receivedBalls, 0);
    EXPECT_EQ(SeatsLit(r), 0);
}

}  // namespace
