// Ray casts of the 3D physics world: nearest hit, distance limit, layer masks, triggers, colliders out
// of the world, casts before the first step and after bodies moved.

#include <gtest/gtest.h>

#include "PhysicsTestScenes.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Orrery::Engine;
using namespace Orrery::Testing;

namespace {

// Layers are bit positions, turned into masks as `1u << Selector`. Both differ from layer 0, so a
// mask of `1u` passes over the pick sphere and the floor.
constexpr int Selector = 8;
constexpr int Floor = 9;

// A floor box under a pick sphere on the "Selector" layer, a trigger around the pick sphere and a
// default-layer box above everything; the ray comes straight down from y = 10.
class PhysicsRaycast : public ::testing::Test {
  protected:
    // Box sizes are half extents, so the surfaces met by a ray from y = 10 are the roof at y =
    // 5.1, the zone at 3.0, the pick sphere at 1.5 and the floor at 0. These give the distances
    // 4.9, 7.0, 8.5 and 10 expected below.
    PhysicsRaycast() {
        floor = AddBox(w, Vec3(10.0f, 0.5f, 10.0f), {}, Vec3(0.0f, -0.5f, 0.0f), false, Floor);
        field = AddBody(w, BodyType::Kinematic, Vec3(0.0f, 1.0f, 0.0f));
        pick = AddSphere(w, 0.5f, field, Vec3(0.0f), false, Selector);
        zone = AddSphere(w, 2.0f, field, Vec3(0.0f), true, 0);
        roof = AddBox(w, Vec3(1.0f, 0.1f, 1.0f), {}, Vec3(0.0f, 5.0f, 0.0f));
    }
    // The direction has length 2 on purpose: distances still have to come back in world units, not
    // in multiples of the vector.
    std::optional<RaycastHit> Down(float maxDistance, std::uint32_t mask,
                                   TriggerQuery triggers = TriggerQuery::Ignore) const {
        return w.Raycast(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -2.0f, 0.0f), maxDistance, mask, triggers);
    }

    PhysicsWorld w{NoGravity()};
    ColliderId floor, pick, zone, roof;
    BodyId field;
};

TEST_F(PhysicsRaycast, FindsTheNearestColliderOnTheMaskedLayersBeforeAnyStep) {
    const auto any = Down(100.0f, ~0u);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider, roof);
    // The roof was created without a body, so its hit carries an invalid body id.
    EXPECT_FALSE(any->body.Valid());
    EXPECT_NEAR(any->distance, 4.9f, 1e-3f);
    EXPECT_NEAR(any->point.y, 5.1f, 1e-3f);
    EXPECT_NEAR(any->normal.y, 1.0f, 1e-4f);

    const auto selected = Down(100.0f, 1u << Selector);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->collider, pick);
    EXPECT_EQ(selected->body, field);
    EXPECT_NEAR(selected->distance, 8.5f, 1e-2f);

    const auto ground = Down(100.0f, 1u << Floor);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->collider, floor);
    EXPECT_NEAR(ground->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(ground->distance, 10.0f, 1e-3f);
}

TEST_F(PhysicsRaycast, StopsAtTheDistanceLimit) {
    // The floor's top is exactly 10 units from the origin, so the two limits bracket it. A zero
    // length, a zero direction and an empty mask give a miss rather than an error.
    EXPECT_FALSE(Down(9.99f, 1u << Floor));
    EXPECT_TRUE(Down(10.01f, 1u << Floor));
    EXPECT_FALSE(Down(0.0f, ~0u));
    EXPECT_FALSE(w.Raycast(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f), 100.0f));
    EXPECT_FALSE(Down(100.0f, 0u));
}

TEST_F(PhysicsRaycast, HitsTriggersOnlyWhenAsked) {
    const std::uint32_t layer0 = 1u;
    EXPECT_EQ(Down(100.0f, layer0)->collider, roof);
    // The roof shares layer 0 with the trigger and lies nearer, 4.9 against 7.0, so it has to go
    // before the trigger can be the nearest hit.
    w.SetEnabled(roof, false);
    EXPECT_FALSE(Down(100.0f, layer0));
    const auto trigger = Down(100.0f, layer0, TriggerQuery::Hit);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->collider, zone);
    EXPECT_NEAR(trigger->distance, 7.0f, 1e-2f);
}

TEST_F(PhysicsRaycast, MissesWhatIsOutOfTheWorld) {
    w.SetEnabled(pick, false);
    EXPECT_FALSE(Down(100.0f, 1u << Selector));
    // Each way of leaving the world is undone before the next one is tried; otherwise a later miss
    // could still come from the earlier change.
    w.SetEnabled(pick, true);
    EXPECT_TRUE(Down(100.0f, 1u << Selector));
    w.SetDetectCollisions(field, false);
    EXPECT_FALSE(Down(100.0f, 1u << Selector));
    w.SetDetectCollisions(field, true);
    w.DestroyCollider(pick);
    EXPECT_FALSE(Down(100.0f, 1u << Selector));
}

// Poses changed by moves, by the simulation or by teleports are what the next cast sees.
TEST_F(PhysicsRaycast, SeesBodiesWhereTheyAreNow) {
    w.MovePosition(field, Vec3(3.0f, 1.0f, 0.0f));
    w.Step(Step);
    EXPECT_FALSE(Down(100.0f, 1u << Selector));
    EXPECT_EQ(w.Raycast(Vec3(3.0f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 100.0f, 1u << Selector)->collider,
              pick);

    const BodyId ball = AddBody(w, BodyType::Dynamic, Vec3(-3.0f, 1.0f, 0.0f));
    const ColliderId ballCollider = AddSphere(w, 0.5f, ball, Vec3(0.0f), false, Selector);
    // At 50 units per second one step carries the ball 1 unit, twice its radius. A ray through the
    // new centre would miss a sphere still held at the old pose.
    w.SetLinearVelocity(ball, Vec3(0.0f, 0.0f, 50.0f));
    w.Step(Step);
    const Vec3 p = w.Position(ball);
    EXPECT_NEAR(p.z, 1.0f, 1e-3f);
    const auto hit = w.Raycast(p + Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 100.0f, 1u << Selector);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ballCollider);

    // No step follows the teleport, so the cast itself has to see the new pose.
    w.SetPose(ball, Vec3(-6.0f, 1.0f, 0.0f), Math::Identity());
    EXPECT_EQ(w.Raycast(Vec3(-6.0f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 100.0f, 1u << Selector)->collider,
              ballCollider);
}

// Capsule height is tip to tip, along the chosen axis.
TEST_F(PhysicsRaycast, CapsulesSpanTheirHeightAlongTheirAxis) {
    // Centred at x = 5 with height 2, the capsule ends at x = 4 and x = 6. Having no body, it
    // takes its local position as a world position.
    ColliderDesc d = ColliderDesc::Capsule(0.25f, 2.0f, Axis::X);
    d.localPosition = Vec3(5.0f, 1.0f, 0.0f);
    const ColliderId capsule = w.CreateCollider(d);
    const auto side = w.Raycast(Vec3(10.0f, 1.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), 100.0f);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider, capsule);
    EXPECT_NEAR(side->point.x, 6.0f, 1e-3f);
    // x = 5.5 is over the straight part, whose top is 1 + 0.25. The mask `1u` leaves out the
    // floor, which would otherwise turn the miss at x = 6.05 into a hit.
    const auto top = w.Raycast(Vec3(5.5f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 100.0f, 1u);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->collider, capsule);
    EXPECT_NEAR(top->point.y, 1.25f, 1e-3f);
    EXPECT_FALSE(w.Raycast(Vec3(6.05f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 100.0f, 1u));
    // The capsule grows from its centre, so height 3 puts the tip at 5 + 1.5.
    w.SetHeight(capsule, 3.0f);
    EXPECT_NEAR(w.Raycast(Vec3(10.0f, 1.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), 100.0f)->point.x, 6.5f, 1e-3f);
}

TEST_F(PhysicsRaycast, DoesNotHitAShapeItStartsIn) {
    // The origin is the centre of the pick sphere. Its layer is in the mask, yet the cast has to
    // pass through to the floor.
    const auto hit =
        w.Raycast(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 100.0f, (1u << Selector) | (1u << Floor));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, floor);
}

}  // namespace
