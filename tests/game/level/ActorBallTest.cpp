/*
 * Checks how a ball moves, bounces and disappears, mostly by running fixed physics steps of 0.02 s
 * and sometimes by handing it a made-up contact. Walls turn a ball back at unchanged speed;
 * another ball does so only while the reflecting setting is on, and otherwise both are destroyed.
 * Removal takes two routes: Destroy stops the ball and shrinks it over several steps, while
 * reaching the distance limit removes it at once. Because balls can vanish during a step, tests
 * that expect this hold a Handle and ask whether it is alive.
 */
#include "game/level/ActorBall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/GameFixture.h"
#include "engine/tween/TweenSystem.h"
#include "game/level/MonoWall.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class ActorBallTest : public Orrery::Testing::GameFixture {
  protected:
    /// Runs steps until `done` or `limit` steps have passed.
    template <class F>
    void StepUntil(F done, int limit = 200) {
        // The condition is tested before each step, so one that already holds costs no step.
        // Reaching the limit is not a failure, so callers must check the outcome themselves.
        for (int i = 0; i < limit && !done(); ++i)
            Steps(1);
    }
};

TEST_F(ActorBallTest, AWallSendsTheBallBackAtTheSameSpeed) {
    MakeBox("Wall", {3, 0, 0}, {0.4f, 2, 4});
    ActorBall& ball = SpawnBall({0, 0, 0}, {5, 0, 0});
    Handle<ActorBall> h(ball);
    // The limit is 1.2 s, in which a ball at speed 5 could cover 6 units, well beyond the wall's
    // near face at 2.8.
    StepUntil([&] { return ball.velocity.x <= 0.0f; }, 60);
    ASSERT_TRUE(h.Alive());
    EXPECT_NEAR(ball.velocity.x, -5.0f, 1e-3f);
    EXPECT_NEAR(glm::length(ball.velocity), 5.0f, 1e-3f);
    EXPECT_LT(ball.GetTransform().Position().x, 3.0f - 0.2f) << "never inside the wall";
}

// The collision rule on its own, with the contact as the physics world reports it.
TEST_F(ActorBallTest, ReflectionKeepsTheSpeedAndFlattensOntoTheFloorForWallsAndBallsOnly) {
    struct Case {
        const char* what;
        bool wall, ball, reflecting;
        Vec3 expected;
        bool destroyed;
    };
    // The velocity (3, 4, 0) has length 5. Mirrored on the upward normal it is (3, -4, 0),
    // flattened it is (3, 0, 0), and scaled back to length 5 it is (5, 0, 0). The second row shows
    // that being a wall takes precedence: the ball bounces although reflecting is off.
    const Case cases[] = {
        {"a wall", true, false, true, {5, 0, 0}, false},
        {"a wall that is also a ball", true, true, false, {5, 0, 0}, false},
        {"a ball, reflecting", false, true, true, {5, 0, 0}, false},
        {"a ball, not reflecting", false, true, false, {3, 4, 0}, true},
        {"anything else", false, false, true, {3, 4, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data().ballsReflecting = c.reflecting;
        SceneObject& hit = GetScene().CreateObject("Hit");
        if (c.wall) hit.AddComponent<MonoWall>();
        if (c.ball) hit.AddComponent<ActorBall>();
        ActorBall& ball = SpawnBall({0, 0, 0}, {3, 4, 0});
        const ContactPoint contact{{0, -0.25f, 0}, {0, 1, 0}, 0.0f};
        Collision collision;
        collision.gameObject = &hit;
        // The span only views `contact`, which must therefore outlive the call below.
        collision.contacts = std::span<const ContactPoint>(&contact, 1);
        ball.OnCollisionEnter(collision);
        EXPECT_NEAR(ball.velocity.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(ball.velocity.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(ball.velocity.z, c.expected.z, 1e-5f);
        EXPECT_EQ(ball.Destroyed(), c.destroyed);
        GetScene().Destroy(hit);
        GetScene().Destroy(ball.Owner());
        // Lets the removals take effect, so objects from this row cannot touch the next ball,
        // which spawns at the same place.
        Steps(1);
    }
}

TEST_F(ActorBallTest, TwoBallsThatMeetBounceOrBothGo) {
    for (const bool reflecting : {true, false}) {
        SCOPED_TRACE(reflecting ? "reflecting" : "not reflecting");
        Data().ballsReflecting = reflecting;
        ActorBall& a = SpawnBall({-1, 0, 0}, {5, 0, 0});
        ActorBall& b = SpawnBall({1, 0, 0}, {-5, 0, 0});
        // The balls start 2 apart and close at 10 per second, so they meet within 10 steps.
        // Stopping as soon as one is marked destroyed leaves both still shrinking, so the
        // references remain valid for the checks.
        StepUntil([&] { return a.velocity.x <= 0.0f || a.Destroyed(); }, 40);
        EXPECT_EQ(a.Destroyed(), !reflecting);
        EXPECT_EQ(b.Destroyed(), !reflecting);
        if (reflecting) {
            EXPECT_NEAR(a.velocity.x, -5.0f, 1e-3f);
            EXPECT_NEAR(b.velocity.x, 5.0f, 1e-3f);
        }
        GetScene().Destroy(a.Owner());
        GetScene().Destroy(b.Owner());
        Steps(1);
    }
}

TEST_F(ActorBallTest, ABallAtTheAutoDestroyDistanceGoesAtOnceAndOneJustInsideStays) {
    std::vector<BallRemoval> removed;
    ActorBall::OnRemoved() += Delegate<void(ActorBall&, BallRemoval)>::Bound(
        layer, [&removed](ActorBall&, BallRemoval why) { removed.push_back(why); });
    const float distance = Data().autoDestroyBallDistance;
    const Vec3 camera = GetScene().FindObjectOfType<MonoCamera>()->GetTransform().Position();
    ActorBall& at = SpawnBall(camera + Vec3(0, 0, distance), {0, 0, 0});
    // Both balls have zero velocity, so only their distance can remove them. The limit is
    // inclusive: exactly at it a ball goes, and 0.01 short of it stays.
    ActorBall& inside = SpawnBall(camera + Vec3(distance - 0.01f, 0, 0), {0, 0, 0});
    // Once the step has run, the reference `at` refers to a removed ball, so only its handle may
    // be used.
    Handle<ActorBall> atHandle(at), insideHandle(inside);
    Steps(1);
    EXPECT_FALSE(atHandle.Alive()) << "removed without a shrink, within the frame";
    EXPECT_TRUE(insideHandle.Alive());
    EXPECT_FALSE(inside.Destroyed());
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], BallRemoval::Distance);
}

TEST_F(ActorBallTest, DestroyTwiceStartsOneShrinkAndTheBallStopsAndGoes) {
    TweenSystem& tweens = TweenSystem::Of(GetScene());
    ActorBall& ball = SpawnBall({0, 0, 0}, {5, 0, 0});
    Handle<ActorBall> h(ball);
    Steps(1);
    // Counted just before the calls, so tweens that are already running do not affect the
    // comparison.
    const std::size_t before = tweens.ActiveCount();
    ball.Destroy();
    ball.Destroy();
    EXPECT_EQ(tweens.ActiveCount(), before + 1);
    EXPECT_TRUE(ball.Destroyed());
    EXPECT_FALSE(ball.rigidbody->DetectCollisions());
    const Vec3 at = ball.GetTransform().Position();
    // Five steps are 0.1 s, partway through the shrink. The ten that follow bring the total to 0.3
    // s, past its 0.25 s.
    Steps(5);
    EXPECT_EQ(ball.GetTransform().Position(), at) << "a shrinking ball does not move";
    EXPECT_LT(ball.GetTransform().LocalScale().x, 1.0f);
    Steps(10);
    EXPECT_FALSE(h.Alive()) << "gone once the 0.25 s shrink has completed";
}

TEST_F(ActorBallTest, WithMoveOffTheBallOnlyTurnsTowardItsVelocityAt90DegreesPerSecond) {
    // Spawned moving along +z, the ball begins with the identity rotation, so the new velocity
    // along +x asks for a turn of exactly 90 degrees.
    ActorBall& ball = SpawnBall({0, 0, 0}, {0, 0, 5});
    ball.velocity = {5, 0, 0};
    ball.move = false;
    Steps(10);
    EXPECT_EQ(ball.GetTransform().Position(), Vec3(0, 0, 0));
    EXPECT_NEAR(Math::Angle(ball.GetTransform().Rotation(), Math::Identity()), 18.0f, 0.01f)
        << "0.2 s at 90 degrees per second";
    // The total is now 1.2 s, more than the 1 s a quarter turn takes, so this also shows that the
    // turn stops at its target.
    Steps(50);
    EXPECT_NEAR(Math::Angle(ball.GetTransform().Rotation(), Math::LookRotation({1, 0, 0})), 0.0f, 0.01f);
    EXPECT_EQ(ball.GetTransform().Position(), Vec3(0, 0, 0));
}

// A solid collider that is neither a wall nor a ball neither turns a ball nor holds it up.
TEST_F(ActorBallTest, ABallMovesOnThroughASolidThatIsNeitherWallNorBall) {
    MakeBox("Decoration", {3, 0, 0}, {0.4f, 2, 4}, false);
    ActorBall& ball = SpawnBall({0, 0, 0}, {5, 0, 0});
    // In 1.2 s at speed 5 the ball covers 6 units, which takes it right through the box between
    // 2.8 and 3.2.
    Steps(60);
    EXPECT_EQ(ball.velocity, Vec3(5, 0, 0));
    EXPECT_NEAR(ball.GetTransform().Position().x, 5.0f * 60 * 0.02f, 1e-3f) << "moved by its velocity";
}

// Kinematic balls are swept, so not even three times the game's ball speed takes one through a wall.
TEST_F(ActorBallTest, NoBallPassesThroughAWallUpToThreeTimesTheBallSpeed) {
    const float wallX = 3.0f, thickness = 0.2f;
    // The wall is long in z because slanted balls drift along it. At 75 degrees, covering the 1.4
    // units to the face moves a ball about 5.2 sideways, well within the half length of 20.
    MakeBox("Wall", {wallX, 0, 0}, {thickness, 2, 40});
    const float surface = wallX - thickness * 0.5f;
    for (const float factor : {1.0f, 2.0f, 3.0f})
        for (const float degrees : {0.0f, 30.0f, 60.0f, 75.0f}) {
            const float speed = Data().ballSpeed * factor;
            SCOPED_TRACE(testing::Message() << "speed " << speed << ", " << degrees << " degrees");
            const float a = degrees * Math::Deg2Rad;
            const Vec3 v(std::cos(a) * speed, 0.0f, std::sin(a) * speed);
            ActorBall& ball = SpawnBall({1.5f, 0, 0}, v);
            float furthest = 0.0f;
            // Stops once the ball has turned back. If it never turns, the limit ends the loop and
            // the direction check below fails.
            for (int i = 0; i < 150 && ball.velocity.x > 0.0f; ++i) {
                Steps(1);
                furthest = std::max(furthest, ball.GetTransform().Position().x);
            }
            // touching counts from within the contact margin
            EXPECT_LT(furthest, surface - BallRadius + 0.02f);
            EXPECT_NEAR(glm::length(ball.velocity), speed, 1e-3f);
            // mirrored off the face, to within the contact normal's precision
            const Vec3 mirrored(-v.x, 0.0f, v.z);
            // Both vectors have length `speed`, so dividing by its square leaves the cosine of the
            // angle between them. Exceeding the cosine of 0.5 degrees means the bounce is less
            // than half a degree off.
            const float cosine = glm::dot(ball.velocity, mirrored) / (speed * speed);
            EXPECT_GT(cosine, std::cos(0.5f * Math::Deg2Rad));
            GetScene().Destroy(ball.Owner());
            Steps(1);
        }
}

}  // namespace
