#include "game/level/ActorBall.h"

#include <gtest/gtest.h>

#include "common/GameFixture.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class ActorBallTest : public Orrery::Testing::GameFixture {};

TEST_F(ActorBallTest, AWallSendsTheBallBackAtTheSameSpeed) {
    MakeBox("Wall", {3, 0, 0}, {0.4f, 2, 4});
    ActorBall& ball = SpawnBall({0, 0, 0}, {5, 0, 0});
    Handle<ActorBall> h(ball);
    for (int i = 0; i < 60 && ball.velocity.x > 0.0f; ++i)
        Steps(1);
    ASSERT_TRUE(h.Alive());
    EXPECT_NEAR(ball.velocity.x, -5.0f, 1e-3f);
    EXPECT_NEAR(glm::length(ball.velocity), 5.0f, 1e-3f);
    EXPECT_LT(ball.GetTransform().Position().x, 3.0f - 0.2f) << "never inside the wall";
}

}  // namespace
