// The 2D physics world: queued moves by body type, colliders switched off and on, layers, point queries.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/physics/PhysicsWorld2D.h"

using namespace Orrery::Engine;

namespace {

// Drives a 2D physics world through its public calls and checks poses, velocities and query
// results after fixed steps of 0.02 s. Each test builds its own world, so no state carries over
// between them. The usual path is to create a body, attach a collider, queue a move or change a
// setting, step, then read back. Queued moves need a step before they show, while SetPose,
// SetEnabled, SetDesc and the destroy calls are checked with no step in between.
constexpr float Step = 0.02f;

Body2DId AddBody(PhysicsWorld2D& w, BodyType type, Vec2 position) {
    BodyDesc2D d;
    d.type = type;
    d.position = position;
    return w.CreateBody(d);
}

// A kinematic body reaches its target at the next step, not before, pushing a dynamic box out of the
// way; its own velocity comes back afterwards.
TEST(PhysicsWorld2D, KinematicMovePositionIsAppliedByTheNextStep) {
    PhysicsSettings2D settings;
    // Without gravity the only thing that can move the box is the mover.
    settings.gravity = Vec2(0.0f);
    PhysicsWorld2D w(settings);
    const Body2DId mover = AddBody(w, BodyType::Kinematic, Vec2(0.0f));
    w.CreateCollider(ColliderDesc2D::Box(Vec2(0.5f)), mover);
    const Body2DId box = AddBody(w, BodyType::Dynamic, Vec2(1.2f, 0.0f));
    w.CreateCollider(ColliderDesc2D::Box(Vec2(0.25f)), box);
    // The mover's right edge goes from 0.5 to 1.0, past the box's left edge at 1.2 - 0.25 = 0.95,
    // so this step already makes them touch.
    w.MovePosition(mover, Vec2(0.5f, 0.0f));
    w.MoveRotation(mover, 10.0f);
    EXPECT_EQ(w.Position(mover), Vec2(0.0f));
    w.Step(Step);
    EXPECT_FLOAT_EQ(w.Position(mover).x, 0.5f);
    EXPECT_NEAR(w.Angle(mover), 10.0f, 1e-4f);
    EXPECT_EQ(w.LinearVelocity(mover), Vec2(0.0f));
    for (int i = 0; i < 5; ++i) {
        // The target builds on the pose the last step left, so five moves of 0.1 take the mover
        // from 0.5 to 1.0.
        w.MovePosition(mover, w.Position(mover) + Vec2(0.1f, 0.0f));
        w.Step(Step);
    }
    EXPECT_NEAR(w.Position(mover).x, 1.0f, 1e-4f);
    EXPECT_GT(w.Position(box).x, 1.7f);  // pushed: it never overlaps the mover's edge at 1.5
}

TEST(PhysicsWorld2D, DynamicAndStaticMovesEndOnTheTarget) {
    PhysicsWorld2D w;
    const Body2DId dynamic = AddBody(w, BodyType::Dynamic, Vec2(0.0f));
    w.CreateCollider(ColliderDesc2D::Circle(0.5f), dynamic);
    const Body2DId fixed = AddBody(w, BodyType::Static, Vec2(10.0f, 0.0f));
    w.CreateCollider(ColliderDesc2D::Circle(0.5f), fixed);
    w.MovePosition(dynamic, Vec2(3.0f, 4.0f));
    w.MovePosition(fixed, Vec2(20.0f, 0.0f));
    w.Step(Step);
    EXPECT_EQ(w.Position(dynamic), Vec2(3.0f, 4.0f));
    EXPECT_EQ(w.Position(fixed), Vec2(20.0f, 0.0f));
    EXPECT_LT(w.LinearVelocity(dynamic).y, 0.0f);  // gravity still acted in the step
    // Unlike MovePosition, this shows at once: the pose is read back with no step between. The
    // angle is in degrees.
    w.SetPose(dynamic, Vec2(-1.0f, 0.0f), 45.0f);
    EXPECT_EQ(w.Position(dynamic), Vec2(-1.0f, 0.0f));
    EXPECT_NEAR(w.Angle(dynamic), 45.0f, 1e-4f);
}

// A disabled collider is out at once: a body resting on it falls, queries miss it; enabled again it
// holds things up and is found again.
TEST(PhysicsWorld2D, DisabledCollidersLeaveAtOnce) {
    PhysicsWorld2D w;
    // With no body given, the collider stands in the world by itself. Its top is at y = 0.5, so a
    // ball of radius 0.5 rests with its centre at 1.0.
    const Collider2DId ground = w.CreateCollider(ColliderDesc2D::Box(Vec2(5.0f, 0.5f)));
    const Body2DId ball = AddBody(w, BodyType::Dynamic, Vec2(0.0f, 1.0f));
    const Collider2DId ballCollider = w.CreateCollider(ColliderDesc2D::Circle(0.5f), ball);
    for (int i = 0; i < 50; ++i)
        w.Step(Step);
    EXPECT_NEAR(w.Position(ball).y, 1.0f, 0.02f);
    // The point lies inside the ground but well to the side of the ball, so only the ground can be
    // found.
    EXPECT_EQ(w.OverlapPoint(Vec2(2.0f, 0.0f)), ground);

    // The fall is measured from the settled height, not from 1.0: the 0.02 tolerance above is
    // larger than the roughly 0.018 the ball drops in three steps.
    const float resting = w.Position(ball).y;
    w.SetEnabled(ground, false);
    EXPECT_FALSE(w.Enabled(ground));
    EXPECT_FALSE(w.OverlapPoint(Vec2(2.0f, 0.0f)));
    for (int i = 0; i < 3; ++i)
        w.Step(Step);
    EXPECT_LT(w.Position(ball).y, resting - 0.01f);  // free fall: 9.81 × 0.06² / 2 ≈ 0.018
    w.SetEnabled(ground, true);
    w.SetPose(ball, Vec2(0.0f, 3.0f), 0.0f);
    // Falling 2 units takes about 0.64 s, so 100 steps (2 s) leave time to land and settle.
    for (int i = 0; i < 100; ++i)
        w.Step(Step);
    EXPECT_NEAR(w.Position(ball).y, 1.0f, 0.02f);
    EXPECT_EQ(w.OverlapPoint(Vec2(0.0f, 1.0f)), ballCollider);
    EXPECT_EQ(w.Body(ballCollider), ball);
    EXPECT_FALSE(w.Body(ground).Valid());
}

TEST(PhysicsWorld2D, LayersAndMasksFilterContactsAndQueries) {
    PhysicsWorld2D w;
    w.SetLayersCollide(1, 2, false);
    ColliderDesc2D ground = ColliderDesc2D::Box(Vec2(5.0f, 0.5f));
    ground.layer = 1;
    const Collider2DId g = w.CreateCollider(ground);
    const Body2DId ball = AddBody(w, BodyType::Dynamic, Vec2(0.0f, 1.0f));
    ColliderDesc2D c = ColliderDesc2D::Circle(0.5f);
    c.layer = 2;
    w.CreateCollider(c, ball);
    for (int i = 0; i < 10; ++i)
        w.Step(Step);
    // The ball starts just touching the ground. Ten steps (0.2 s) of free fall lower it by about
    // 0.2, to near 0.8, whereas a contact would hold it at 1.0.
    EXPECT_LT(w.Position(ball).y, 0.9f);
    // The mask has one bit per layer, so bit 1 finds the ground on layer 1 and bit 2 skips it.
    EXPECT_EQ(w.OverlapPoint(Vec2(2.0f, 0.0f), 1u << 1), g);
    EXPECT_FALSE(w.OverlapPoint(Vec2(2.0f, 0.0f), 1u << 2));
}

TEST(PhysicsWorld2D, DestroyedBodyLeavesItsCollidersInPlace) {
    PhysicsWorld2D w;
    const Body2DId body = AddBody(w, BodyType::Kinematic, Vec2(4.0f, 0.0f));
    ColliderDesc2D d = ColliderDesc2D::Box(Vec2(0.5f));
    // The offset is relative to the body: 4 + 1 puts the box's centre at x = 5, where it must
    // still be found once the body is gone.
    d.offset = Vec2(1.0f, 0.0f);
    const Collider2DId c = w.CreateCollider(d, body);
    w.DestroyBody(body);
    EXPECT_FALSE(w.Exists(body));
    EXPECT_TRUE(w.Exists(c));
    EXPECT_EQ(w.OverlapPoint(Vec2(5.0f, 0.0f)), c);
    w.DestroyCollider(c);
    EXPECT_FALSE(w.OverlapPoint(Vec2(5.0f, 0.0f)));
    // The id of a destroyed collider is refused with an exception, not ignored.
    EXPECT_THROW(w.SetEnabled(c, true), EngineError);
    EXPECT_THROW(w.Step(-1.0f), EngineError);
    EXPECT_THROW(w.CreateCollider(ColliderDesc2D::Circle(0.0f)), EngineError);
}

// A new shape keeps the collider's id and body; a disabled collider takes it when enabled again.
TEST(PhysicsWorld2D, SetDescReshapesInPlace) {
    PhysicsWorld2D w;
    const Body2DId body = AddBody(w, BodyType::Kinematic, Vec2(0.0f));
    const Collider2DId c = w.CreateCollider(ColliderDesc2D::Box(Vec2(0.5f)), body);
    ColliderDesc2D circle = ColliderDesc2D::Circle(1.0f);
    circle.offset = Vec2(3.0f, 0.0f);
    circle.layer = 4;
    w.SetDesc(c, circle);
    EXPECT_EQ(w.Body(c), body);
    // The circle spans x from 2 to 4, so 3.9 is inside it, and the mask shows that the new layer
    // came along with the shape.
    EXPECT_EQ(w.OverlapPoint(Vec2(3.9f, 0.0f), 1u << 4), c);
    // The origin was inside the old box, so a miss here means the old shape is gone.
    EXPECT_FALSE(w.OverlapPoint(Vec2(0.0f)));
    w.SetEnabled(c, false);
    circle.radius = 2.0f;
    w.SetDesc(c, circle);
    EXPECT_FALSE(w.OverlapPoint(Vec2(4.9f, 0.0f))) << "still disabled";
    w.SetEnabled(c, true);
    // 4.9 is within the new radius (3 + 2 = 5) but beyond the old one (3 + 1 = 4), so a hit proves
    // that the change made while disabled was kept.
    EXPECT_EQ(w.OverlapPoint(Vec2(4.9f, 0.0f)), c);
    circle.radius = -1.0f;
    EXPECT_THROW(w.SetDesc(c, circle), EngineError);
    EXPECT_EQ(w.Desc(c).radius, 2.0f) << "a refused shape changes nothing";
}

}  // namespace
