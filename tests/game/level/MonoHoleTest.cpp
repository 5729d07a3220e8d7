/*
 * Rolls balls and a plain body into a hole and checks which of them it removes. The fixture
 * records the reason given with each removal, so an empty list means nothing was caught. Play is
 * off until a test turns it on.
 */
#include "game/level/MonoHole.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/GameFixture.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class MonoHoleTest : public Orrery::Testing::GameFixture {
  protected:
    MonoHoleTest() {
        SceneObject& o = MakeTrigger("Hole", {0, 0, 0}, {1, 1, 1});
        hole = &o.AddComponent<MonoHole>();
        hole->rigidbody = o.GetComponent<Rigidbody>();
        hole->Bind(Layer());
        ActorBall::OnRemoved() += Delegate<void(ActorBall&, BallRemoval)>::Bound(
            layer, [this](ActorBall&, BallRemoval why) { removed.push_back(why); });
    }
    MonoHole* hole = nullptr;
    std::vector<BallRemoval> removed;
};

TEST_F(MonoHoleTest, ABallRollingInShrinksAway) {
    Layer().SetPlaying(true);
    ActorBall& ball = SpawnBall({-1, 0, 0}, {5, 0, 0});
    Handle<ActorBall> h(ball);
    // At 0.1 per step the ball goes from x = -1 to the hole. It is marked as destroyed at once but
    // exists until its shrink ends, within the 15 steps that follow.
    Steps(10);
    ASSERT_TRUE(h.Alive());
    EXPECT_TRUE(ball.Destroyed());
    EXPECT_EQ(removed, std::vector<BallRemoval>{BallRemoval::Hole});
    Steps(15);
    EXPECT_FALSE(h.Alive());
}

TEST_F(MonoHoleTest, NothingIsCaughtWhileNotPlaying) {
    ActorBall& ball = SpawnBall({-1, 0, 0}, {5, 0, 0});
    // Thirty steps cover 3 units, enough to carry the ball right across the hole.
    Steps(30);
    EXPECT_FALSE(ball.Destroyed());
    EXPECT_TRUE(removed.empty());
}

TEST_F(MonoHoleTest, ABodyWithoutABallIsIgnored) {
    Layer().SetPlaying(true);
    // a body that is not a ball moving through
    SceneObject& block = GetScene().CreateObject("Block");
    block.GetTransform().SetPosition({-1, 0, 0});
    auto& body = block.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    block.AddComponent<SphereCollider>();
    // The block moves from x = -1 to 1 at the ball's speed, so it crosses the whole trigger.
    for (int i = 0; i < 20; ++i) {
        body.MovePosition(body.Position() + Vec3(0.1f, 0, 0));
        Steps(1);
    }
    EXPECT_TRUE(removed.empty());
}

}  // namespace
