#include "game/level/MonoSpawner.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GameFixture.h"
#include "game/core/LevelLimits.h"
#include "game/level/ActorBall.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class MonoSpawnerTest : public Orrery::Testing::GameFixture {
  protected:
    MonoSpawnerTest() {
        SceneObject& o = GetScene().CreateObject("Spawner");
        o.GetTransform().SetPosition({1, 0, 2});
        SceneObject& point = GetScene().CreateObject("Spawn Point", &o.GetTransform());
        // The parent stands unrotated at (1, 0, 2), so this local offset puts the spawn point at
        // world (1, 0, 3).
        point.GetTransform().SetLocalPosition({0, 0, 1});
        spawner = &o.AddComponent<MonoSpawner>();
        spawner->templateToSpawn = &BallTemplate();
        spawner->spawnPoint = &point.GetTransform();
        spawner->spawnPeriod = 2.0f;
        spawner->Bind(Layer());
        MonoSpawner::OnBallSpawned() += Delegate<void(MonoSpawner&, ActorBall&)>::Bound(
            layer, [this](MonoSpawner&, ActorBall& b) { spawned.emplace_back(&b); });
    }
    /// Frames of 0.25 s (an exact binary fraction, so periods add up exactly).
    void Quarters(int count) { Frames(count, 0.25); }

    MonoSpawner* spawner = nullptr;
    std::vector<Handle<ActorBall>> spawned;
};

TEST_F(MonoSpawnerTest, AnArmedSpawnerSpawnsEveryPeriodOfPlayOnly) {
    spawner->SetSectionEnabled(true);
    Layer().SetPlaying(true);
    // Seven quarters make 1.75 s, just short of the period; the eighth reaches exactly 2.0.
    Quarters(7);
    EXPECT_TRUE(spawned.empty());
    Quarters(1);
    ASSERT_EQ(spawned.size(), 1u) << "the first frame at which 2 s of play have accumulated";
    EXPECT_EQ(spawned[0]->GetTransform().Position(), Vec3(1, 0, 3)) << "at the spawn point";
    Layer().SetPlaying(false);
    Quarters(20);
    EXPECT_EQ(spawned.size(), 1u) << "time out of play does not count";
    Layer().SetPlaying(true);
    Quarters(7);
    EXPECT_EQ(spawned.size(), 1u);
    Quarters(1);
    EXPECT_EQ(spawned.size(), 2u);
}

TEST_F(MonoSpawnerTest, ALongFrameSpawnsOneBallAndKeepsTheRemainderForTheNext) {
    spawner->SetSectionEnabled(true);
    Layer().SetPlaying(true);
    // The frame loop cuts frames to a third of a second, so the long frame is given to the tick itself.
    spawner->Tick(5.0f);
    EXPECT_EQ(spawned.size(), 1u);
    // 5 - 2 = 3 s are left, which is another whole period, yet it waits for the next tick: 3 +
    // 0.02 - 2 = 1.02.
    EXPECT_FLOAT_EQ(spawner->TimePassed(), 3.0f);
    spawner->Tick(0.02f);
    EXPECT_EQ(spawned.size(), 2u);
    EXPECT_NEAR(spawner->TimePassed(), 1.02f, 1e-6f);
}

TEST_F(MonoSpawnerTest, LeavingTheSectionKeepsItArmedAndAResetDisarmsItUntilTheSectionComesBack) {
    spawner->SetSectionEnabled(true);
    spawner->SetSectionEnabled(false);
    EXPECT_TRUE(spawner->SpawnEnabled());
    Layer().SetPlaying(true);
    Quarters(8);
    EXPECT_EQ(spawned.size(), 1u) << "balls keep coming after the next section became active";
    // Puts one second on the clock so that the reset has something to clear.
    Quarters(4);
    spawner->ResetOnRestart();
    EXPECT_FALSE(spawner->SpawnEnabled());
    EXPECT_EQ(spawner->TimePassed(), 0.0f);
    // Four seconds of play, two whole periods, pass without a ball while disarmed.
    Quarters(16);
    EXPECT_EQ(spawned.size(), 1u);
    spawner->SetSectionEnabled(true);
    Quarters(8);
    EXPECT_EQ(spawned.size(), 2u);
}

TEST_F(MonoSpawnerTest, ATiltedSpawnerLaunchesLevelAtFullSpeedAndTiltsOnlyTheImpulse) {
    spawner->GetTransform().SetEulerAngles({-30, 90, 0});  // facing +X, pitched up
    spawner->forceOnSpawn = 2.0f;
    spawner->SetSectionEnabled(true);
    Layer().SetPlaying(true);
    spawner->Tick(2.0f);
    ASSERT_EQ(spawned.size(), 1u);
    ActorBall& ball = *spawned[0];
    const Vec3 forward = spawner->GetTransform().Forward();
    // A pitch of 30 degrees gives forward.y = 0.5; this makes sure the spawner really points up
    // before the ball's velocity is expected to be level.
    ASSERT_GT(forward.y, 0.4f);
    EXPECT_TRUE(Math::Approximately(ball.velocity, Vec3(Data().ballSpeed, 0, 0)));
    EXPECT_TRUE(Math::Approximately(ball.rigidbody->Velocity(), forward * 2.0f)) << "the body's impulse";
}

// However many spawners a level holds, the balls alive at once stay at the game's limit: a launch that
// comes at the limit is skipped, and launches go on once balls are gone.
TEST_F(MonoSpawnerTest, ALaunchAtTheLimitOfBallsAliveIsSkipped) {
    // Balls that touch remove each other, so the limit is filled with balls of no object.
    std::vector<std::unique_ptr<ActorBall>> rolling;
    while (ActorBall::Live() < LevelLimits::maxBallsAlive)
        rolling.push_back(std::make_unique<ActorBall>());
    spawner->spawnPeriod = 0.25f;
    spawner->SetSectionEnabled(true);
    Layer().SetPlaying(true);
    Quarters(8);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(ActorBall::Live(), LevelLimits::maxBallsAlive);
    rolling.pop_back();
    Quarters(8);
    EXPECT_EQ(spawned.size(), 1u) << "one launch once one ball is gone";
}

}  // namespace
