// Contacts and trigger overlaps of the 3D physics world: exact enter/exit, normals from both sides,
// kinematic and static pairs, colliders leaving the world, the layer matrix.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScenes.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Orrery::Engine;
using namespace Orrery::Testing;

namespace {

// A ball of radius 0.25 passing a trigger sphere of radius 1 at a distance of 1 from its centre: the
// shapes overlap only while |x| ≤ 0.75, although their bounding boxes overlap from |x| ≤ 1.25 on.
TEST(PhysicsContacts, TriggerEnterAndExitFollowTheShapesNotTheirBounds) {
    PhysicsWorld w(NoGravity());
    const ColliderId trigger = AddSphere(w, 1.0f, {}, Vec3(0.0f), true);
    const float x0 = -2.013f;
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(x0, 1.0f, 0.0f));
    const ColliderId ballCollider = AddSphere(w, 0.25f, ball);
    EventLog log;
    std::vector<float> xs;
    for (int i = 1; i <= 60; ++i) {
        xs.push_back(x0 + 0.07f * static_cast<float>(i));
        w.MovePosition(ball, Vec3(xs.back(), 1.0f, 0.0f));
        w.Step(Step);
        log.Record(w);
    }
    ASSERT_EQ(log.enters.size(), 1u);
    ASSERT_EQ(log.exits.size(), 1u);
    EXPECT_TRUE(log.collisions.empty());
    int first = 0, last = 0;
    for (int i = 0; i < 60; ++i)
        if (std::abs(xs[i]) <= 0.75f) {
            if (!first) first = i + 1;
            last = i + 1;
        }
    EXPECT_EQ(log.enters[0].step, first);
    EXPECT_EQ(log.exits[0].step, last + 1);
    const TriggerEvent& e = log.enters[0].event;
    EXPECT_EQ(e.trigger, trigger);
    EXPECT_FALSE(e.triggerBody.Valid());
    EXPECT_EQ(e.other, ballCollider);
    EXPECT_EQ(e.otherBody, ball);
    EXPECT_EQ(log.exits[0].event.trigger, trigger);
    EXPECT_EQ(log.exits[0].event.other, ballCollider);
}

// A ball of radius 0.25 driven straight through a box trigger 1 wide: the shapes overlap while
// |x| ≤ 0.75. The contact points of a step must not outlive it: a point taken while the ball was inside
// only gets deeper as the ball goes on along its normal, and it must not keep the ball in the trigger.
TEST(PhysicsContacts, BallDrivenThroughABoxTriggerLeavesItWhenTheShapesPart) {
    for (const float speed : {0.07f, 0.2f}) {
        SCOPED_TRACE(speed);
        PhysicsWorld w(NoGravity());
        AddBox(w, Vec3(0.5f, 1.0f, 0.5f), {}, Vec3(0.0f), true);
        const float x0 = -2.013f;
        const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(x0, 0.0f, 0.0f));
        AddSphere(w, 0.25f, ball);
        EventLog log;
        int first = 0, last = 0;
        for (int i = 1; i <= 60; ++i) {
            const float x = x0 + speed * static_cast<float>(i);
            if (std::abs(x) <= 0.75f) {
                if (!first) first = i;
                last = i;
            }
            w.MovePosition(ball, Vec3(x, 0.0f, 0.0f));
            w.Step(Step);
            log.Record(w);
        }
        ASSERT_EQ(log.enters.size(), 1u);
        ASSERT_EQ(log.exits.size(), 1u);
        EXPECT_EQ(log.enters[0].step, first);
        EXPECT_EQ(log.exits[0].step, last + 1);
    }
}

struct PairCase {
    const char* name;
    BodyType mover;
    BodyType target;  // Static here means a collider with no body
};

class PhysicsContactPairs : public ::testing::TestWithParam<PairCase> {};

// A ball driven (or thrown) along +x into a box: one collision enter on each side, normals pointing
// from the other collider towards the event's own one, and no repeat while they stay in contact.
TEST_P(PhysicsContactPairs, CollisionEnterReportsEachSideWithItsNormal) {
    const PairCase c = GetParam();
    PhysicsWorld w(NoGravity());
    BodyId targetBody;
    if (c.target != BodyType::Static) targetBody = AddBody(w, c.target, Vec3(2.0f, 0.0f, 0.0f));
    const ColliderId box = AddBox(w, Vec3(0.25f, 1.0f, 1.0f), targetBody,
                                  c.target == BodyType::Static ? Vec3(2.0f, 0.0f, 0.0f) : Vec3(0.0f));
    const BodyId ball = AddBody(w, c.mover, Vec3(0.0f));
    const ColliderId sphere = AddSphere(w, 0.5f, ball);
    if (c.mover == BodyType::Dynamic) w.SetLinearVelocity(ball, Vec3(3.0f, 0.0f, 0.0f));
    EventLog log;
    for (int i = 0; i < 40; ++i) {
        if (c.mover == BodyType::Kinematic) w.MovePosition(ball, w.Position(ball) + Vec3(0.06f, 0.0f, 0.0f));
        w.Step(Step);
        log.Record(w);
    }
    const auto ballEvents = log.CollisionsOf(sphere);
    const auto boxEvents = log.CollisionsOf(box);
    ASSERT_EQ(ballEvents.size(), 1u) << c.name;
    ASSERT_EQ(boxEvents.size(), 1u) << c.name;
    EXPECT_EQ(ballEvents[0].step, boxEvents[0].step);
    EXPECT_EQ(ballEvents[0].event.other, box);
    EXPECT_EQ(ballEvents[0].event.body, ball);
    EXPECT_EQ(ballEvents[0].event.otherBody, targetBody);
    EXPECT_EQ(boxEvents[0].event.other, sphere);
    ASSERT_FALSE(ballEvents[0].contacts.empty());
    ASSERT_EQ(ballEvents[0].contacts.size(), boxEvents[0].contacts.size());
    const ContactPoint& p = ballEvents[0].contacts[0];
    EXPECT_NEAR(p.normal.x, -1.0f, 1e-3f) << c.name;
    EXPECT_NEAR(p.normal.y, 0.0f, 1e-3f);
    EXPECT_LE(p.separation, 0.0f);
    EXPECT_NEAR(p.point.x, 1.75f, 0.1f);
    EXPECT_NEAR(boxEvents[0].contacts[0].normal.x, 1.0f, 1e-3f) << c.name;
    EXPECT_TRUE(log.enters.empty());
}

INSTANTIATE_TEST_SUITE_P(
    , PhysicsContactPairs,
    ::testing::Values(PairCase{"kinematic-static", BodyType::Kinematic, BodyType::Static},
                      PairCase{"kinematic-kinematic", BodyType::Kinematic, BodyType::Kinematic},
                      PairCase{"kinematic-dynamic", BodyType::Kinematic, BodyType::Dynamic},
                      PairCase{"dynamic-static", BodyType::Dynamic, BodyType::Static},
                      PairCase{"dynamic-kinematic", BodyType::Dynamic, BodyType::Kinematic}),
    [](const ::testing::TestParamInfo<PairCase>& p) {
        std::string n = p.param.name;
        std::erase(n, '-');
        return n;
    });

// Kinematic bodies never fall asleep: after five idle seconds a kinematic ball still leaves its trigger
// and still hits a wall.
TEST(PhysicsContacts, IdleKinematicBodyKeepsReporting) {
    PhysicsWorld w(NoGravity());
    AddSphere(w, 1.0f, {}, Vec3(0.0f), true);
    const ColliderId wall = AddBox(w, Vec3(0.25f, 1.0f, 1.0f), {}, Vec3(3.0f, 0.0f, 0.0f));
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(0.0f));
    const ColliderId sphere = AddSphere(w, 0.25f, ball);
    EventLog log;
    for (int i = 0; i < 250; ++i) {
        w.Step(Step);
        log.Record(w);
    }
    ASSERT_EQ(log.enters.size(), 1u);
    EXPECT_EQ(log.enters[0].step, 1);
    for (int i = 0; i < 60; ++i) {
        w.MovePosition(ball, w.Position(ball) + Vec3(0.05f, 0.0f, 0.0f));
        w.Step(Step);
        log.Record(w);
    }
    EXPECT_EQ(log.exits.size(), 1u);
    ASSERT_EQ(log.CollisionsOf(sphere).size(), 1u);
    EXPECT_EQ(log.CollisionsOf(sphere)[0].event.other, wall);
}

// Static colliders never meet each other, nor do colliders of one body.
TEST(PhysicsContacts, StaticPairsAndPairsWithinABodyReportNothing) {
    PhysicsWorld w(NoGravity());
    AddSphere(w, 1.0f, {}, Vec3(0.0f), true);
    AddBox(w, Vec3(1.0f), {}, Vec3(0.5f, 0.0f, 0.0f));
    const BodyId staticBody = AddBody(w, BodyType::Static, Vec3(0.0f));
    AddBox(w, Vec3(1.0f), staticBody);
    const BodyId k = AddBody(w, BodyType::Kinematic, Vec3(10.0f, 0.0f, 0.0f));
    AddSphere(w, 1.0f, k, Vec3(0.0f), true);
    AddSphere(w, 0.5f, k);
    AddBox(w, Vec3(0.5f), k, Vec3(0.2f, 0.0f, 0.0f));
    EventLog log;
    for (int i = 0; i < 5; ++i) {
        w.Step(Step);
        log.Record(w);
    }
    EXPECT_TRUE(log.Empty());
}

// Disabling, destroying or switching off detection takes a collider out at once: no exit event, no
// stale event later, and a collider that takes over the slot gets an enter of its own.
TEST(PhysicsContacts, CollidersLeaveAtOnceWithoutExitEvents) {
    PhysicsWorld w(NoGravity());
    const ColliderId trigger = AddSphere(w, 1.0f, {}, Vec3(0.0f), true);
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(0.0f));
    const ColliderId sphere = AddSphere(w, 0.25f, ball);
    const ColliderId wall = AddBox(w, Vec3(0.25f, 1.0f, 1.0f), {}, Vec3(0.4f, 0.0f, 0.0f));
    EventLog log;
    w.Step(Step);
    log.Record(w);
    ASSERT_EQ(log.enters.size(), 1u);
    ASSERT_EQ(log.collisions.size(), 2u);

    // disabled trigger: nothing now, nothing while disabled, a new enter once enabled again
    log = {};
    w.SetEnabled(trigger, false);
    const auto hit =
        w.Raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, ~0u, TriggerQuery::Hit);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, sphere);
    for (int i = 0; i < 3; ++i) {
        w.Step(Step);
        log.Record(w);
    }
    EXPECT_TRUE(log.Empty());
    w.SetEnabled(trigger, true);
    w.Step(Step);
    log.Record(w);
    ASSERT_EQ(log.enters.size(), 1u);
    EXPECT_EQ(log.enters[0].event.trigger, trigger);

    // detection off on the ball's body: it leaves the trigger and the wall silently
    log = {};
    w.SetDetectCollisions(ball, false);
    for (int i = 0; i < 3; ++i) {
        w.Step(Step);
        log.Record(w);
    }
    EXPECT_TRUE(log.Empty());
    w.SetDetectCollisions(ball, true);
    w.Step(Step);
    log.Record(w);
    EXPECT_EQ(log.enters.size(), 1u);
    EXPECT_EQ(log.collisions.size(), 2u);

    // destroyed trigger: no exit; a new collider in the freed slot is a different collider
    log = {};
    w.DestroyCollider(trigger);
    EXPECT_FALSE(w.Exists(trigger));
    w.Step(Step);
    log.Record(w);
    EXPECT_TRUE(log.Empty());
    const ColliderId replacement = AddSphere(w, 1.0f, {}, Vec3(0.0f), true);
    EXPECT_EQ(replacement.index, trigger.index);
    EXPECT_NE(replacement, trigger);
    w.Step(Step);
    log.Record(w);
    ASSERT_EQ(log.enters.size(), 1u);
    EXPECT_EQ(log.enters[0].event.trigger, replacement);

    // destroyed ball collider while touching the wall: nothing further on either side
    log = {};
    w.DestroyCollider(sphere);
    for (int i = 0; i < 3; ++i) {
        w.Step(Step);
        log.Record(w);
    }
    EXPECT_TRUE(log.Empty());
    EXPECT_TRUE(w.Exists(wall));
}

struct LayerCase {
    int ballLayer;
    int triggerLayer;
    bool collide;
};

class PhysicsLayerMatrix : public ::testing::TestWithParam<LayerCase> {};

TEST_P(PhysicsLayerMatrix, DecidesContactsAndTriggers) {
    const LayerCase c = GetParam();
    PhysicsWorld w(NoGravity());
    w.SetLayersCollide(5, 6, false);
    w.SetLayersCollide(7, 7, false);
    AddSphere(w, 1.0f, {}, Vec3(0.0f), true, c.triggerLayer);
    AddBox(w, Vec3(0.25f, 1.0f, 1.0f), {}, Vec3(0.4f, 0.0f, 0.0f), false, c.triggerLayer);
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(0.0f));
    AddSphere(w, 0.25f, ball, Vec3(0.0f), false, c.ballLayer);
    EventLog log;
    w.Step(Step);
    log.Record(w);
    EXPECT_EQ(log.enters.size(), c.collide ? 1u : 0u);
    EXPECT_EQ(log.collisions.size(), c.collide ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(, PhysicsLayerMatrix,
                         ::testing::Values(LayerCase{0, 0, true}, LayerCase{5, 6, false},
                                           LayerCase{6, 5, false}, LayerCase{5, 5, true},
                                           LayerCase{7, 7, false}, LayerCase{31, 7, true}));

// Separating two layers while their colliders overlap ends the overlap (an exit, both still exist);
// joining them again starts it anew.
TEST(PhysicsContacts, ChangingTheMatrixEndsAndStartsOverlaps) {
    PhysicsWorld w(NoGravity());
    const ColliderId trigger = AddSphere(w, 1.0f, {}, Vec3(0.0f), true, 3);
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(0.0f));
    AddSphere(w, 0.25f, ball, Vec3(0.0f), false, 4);
    EventLog log;
    w.Step(Step);
    log.Record(w);
    ASSERT_EQ(log.enters.size(), 1u);
    w.SetLayersCollide(3, 4, false);
    EXPECT_FALSE(w.LayerMatrix().Collides(4, 3));
    w.Step(Step);
    log.Record(w);
    ASSERT_EQ(log.exits.size(), 1u);
    EXPECT_EQ(log.exits[0].event.trigger, trigger);
    w.SetLayersCollide(3, 4, true);
    w.Step(Step);
    log.Record(w);
    EXPECT_EQ(log.enters.size(), 2u);
}

// A dynamic body with two colliders on different layers: only the child whose layer meets the floor's
// rests on it and reports the contact.
TEST(PhysicsContacts, CompoundChildrenAreFilteredByTheirOwnLayers) {
    PhysicsWorld w;
    w.SetLayersCollide(1, 3, false);
    ColliderDesc floor = ColliderDesc::Plane();
    floor.layer = 3;
    const ColliderId floorId = w.CreateCollider(floor);
    BodyDesc bd;
    bd.position = Vec3(0.0f, 1.0f, 0.0f);
    const BodyId body = w.CreateBody(bd);
    const ColliderId low = AddSphere(w, 0.25f, body, Vec3(0.0f, -0.5f, 0.0f), false, 1);
    const ColliderId high = AddSphere(w, 0.25f, body, Vec3(0.0f), false, 2);
    EventLog log;
    for (int i = 0; i < 100; ++i) {
        w.Step(Step);
        log.Record(w);
    }
    // `low` passes through the floor; `high` stops on it
    EXPECT_NEAR(w.WorldPosition(high).y, 0.25f, 0.02f);
    EXPECT_TRUE(log.CollisionsOf(low).empty());
    ASSERT_FALSE(log.CollisionsOf(high).empty());
    EXPECT_EQ(log.CollisionsOf(high)[0].event.other, floorId);
    EXPECT_EQ(log.CollisionsOf(high)[0].event.body, body);
}

}  // namespace
