// Contacts and trigger overlaps of the 3D physics world: exact enter/exit, normals from both sides,
// kinematic and static pairs, colliders leaving the world, the layer matrix.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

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

// A ball of radius 0.25 driven along x through triggers of each shape, turned and made before or after
// the ball (which puts either first in the broadphase's pair): it is inside exactly while the shapes meet,
// as worked out from the shapes themselves.
struct TriggerShape {
    const char* name;
    bool box;          // a box of half extents (0.5, 1, 0.5), else a sphere of radius 1
    float yawDegrees;  // turn about the vertical
    bool beforeBall;
};

void PrintTo(const TriggerShape& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsTriggerShapes : public ::testing::TestWithParam<TriggerShape> {};

TEST_P(PhysicsTriggerShapes, BallIsInsideExactlyWhileTheShapesMeet) {
    const TriggerShape c = GetParam();
    constexpr float Radius = 0.25f;
    const Quat turn = Math::FromEuler(Vec3(0.0f, c.yawDegrees, 0.0f));
    // How far apart the ball's surface and the trigger are (below 0: they overlap).
    auto gap = [&](Vec3 centre) {
        if (!c.box) return glm::length(centre) - 1.0f - Radius;
        const Vec3 local = glm::inverse(turn) * centre;
        const Vec3 outside = glm::max(glm::abs(local) - Vec3(0.5f, 1.0f, 0.5f), Vec3(0.0f));
        if (outside != Vec3(0.0f)) return glm::length(outside) - Radius;
        return -Radius;  // the centre is inside: deep enough for the test
    };
    PhysicsWorld w(NoGravity());
    auto addTrigger = [&] {
        ColliderDesc d = c.box ? ColliderDesc::Box(Vec3(0.5f, 1.0f, 0.5f)) : ColliderDesc::Sphere(1.0f);
        d.localRotation = turn;
        d.trigger = true;
        return w.CreateCollider(d);
    };
    const ColliderId trigger = c.beforeBall ? addTrigger() : ColliderId{};
    const float x0 = -2.1f;
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(x0, 0.0f, 0.0f));
    AddSphere(w, Radius, ball);
    if (!c.beforeBall) addTrigger();
    EventLog log;
    int first = 0, last = 0;
    for (int i = 1; i <= 60; ++i) {
        const Vec3 at(x0 + 0.07f * static_cast<float>(i), 0.0f, 0.0f);
        // the path keeps clear of where the shapes just touch, and of the box's rounded edges
        ASSERT_GT(std::abs(gap(at)), 0.005f) << "step " << i;
        if (gap(at) < 0.0f) {
            if (!first) first = i;
            last = i;
        }
        w.MovePosition(ball, at);
        w.Step(Step);
        log.Record(w);
    }
    ASSERT_GT(first, 0);
    ASSERT_EQ(log.enters.size(), 1u);
    ASSERT_EQ(log.exits.size(), 1u);
    EXPECT_EQ(log.enters[0].step, first);
    EXPECT_EQ(log.exits[0].step, last + 1);
    if (c.beforeBall) {
        EXPECT_EQ(log.enters[0].event.trigger, trigger);
    }
}

const TriggerShape TriggerShapes[] = {
    {"SphereAfterTheBall", false, 0.0f, false},
    {"TurnedBox", true, 30.0f, true},
    {"TurnedBoxAfterTheBall", true, 30.0f, false},
    {"BoxTurnedTheOtherWay", true, -20.0f, true},
};

INSTANTIATE_TEST_SUITE_P(, PhysicsTriggerShapes, ::testing::ValuesIn(TriggerShapes),
                         [](const ::testing::TestParamInfo<TriggerShape>& shape) {
                             return shape.param.name;
                         });

// A ball pressed against a solid collider (stopped a little inside by its sweep), drawn back a little and
// pressed again: it reports a second collision only if the touch ended in between. A box keeps contact
// points within its small contact margin, so a touch survives a slight gap; a sphere keeps none once the
// two are apart.
TEST(PhysicsContacts, ATouchSurvivesAGapOnlyWithinTheContactMargin) {
    struct Case {
        const char* name;
        bool sphere;  // the ball presses a sphere of radius 0.5, else a box turned about x (face unchanged)
        float gap;    // how far apart it is drawn
        int collisions;
    };
    for (const Case c : {Case{"BoxWithinItsMargin", false, 0.004f, 1}, Case{"BoxBeyondIt", false, 0.05f, 2},
                         Case{"SphereHeldThere", true, 0.0f, 1}, Case{"SphereApart", true, 0.004f, 2}}) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w(NoGravity());
        float face = 0.0f;
        if (c.sphere) {
            AddSphere(w, 0.5f, {}, Vec3(1.5f, 0.0f, 0.0f));
            face = 1.0f;
        } else {
            ColliderDesc d = ColliderDesc::Box(Vec3(0.1f, 1.0f, 1.0f));
            d.localPosition = Vec3(1.1f, 0.0f, 0.0f);
            d.localRotation = Math::FromEuler(Vec3(30.0f, 0.0f, 0.0f));
            w.CreateCollider(d);
            face = 1.0f;
        }
        const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(0.0f));
        const ColliderId sphere = AddSphere(w, 0.25f, ball);
        EventLog log;
        auto move = [&](Vec3 to) {
            w.MovePosition(ball, to);
            w.Step(Step);
            log.Record(w);
        };
        for (int i = 0; i < 20 && log.collisions.empty(); ++i)
            move(w.Position(ball) + Vec3(0.1f, 0.0f, 0.0f));
        ASSERT_EQ(log.CollisionsOf(sphere).size(), 1u);
        move(w.Position(ball));
        const float depth = w.Position(ball).x + 0.25f - face;
        ASSERT_GT(depth, 0.0f);
        const Vec3 drawn = w.Position(ball) - Vec3(depth + c.gap, 0.0f, 0.0f);
        for (int i = 0; i < 3; ++i)
            move(drawn);
        for (int i = 0; i < 5; ++i)
            move(w.Position(ball) + Vec3(0.1f, 0.0f, 0.0f));
        EXPECT_EQ(static_cast<int>(log.CollisionsOf(sphere).size()), c.collisions);
        EXPECT_LE(w.Position(ball).x + 0.25f - face, 0.02f) << "the ball went into it";
    }
}

// A static ball moved now and then and left still in between (the broadphase then files it with the
// objects that do not move, and takes it out again when it is placed), each move coming after a placement
// where it already is: it meets the trigger it is moved into, and leaves it, at the steps the shapes say.
TEST(PhysicsContacts, AStaticBallMovedNowAndThenMeetsWhatItReaches) {
    PhysicsWorld w(NoGravity());
    const BodyId carrier = AddBody(w, BodyType::Kinematic, Vec3(2.0f, 0.0f, 0.0f));
    AddSphere(w, 0.5f, carrier, Vec3(0.0f), true);
    const BodyId ball = AddBody(w, BodyType::Static, Vec3(0.0f));
    AddSphere(w, 0.25f, ball);
    EventLog log;
    auto step = [&] {
        w.Step(Step);
        log.Record(w);
    };
    int enterStep = 0, exitStep = 0;
    float x = 0.0f;
    for (int move = 0; move < 40; ++move) {
        w.MovePosition(ball, Vec3(x, 0.0f, 0.0f));
        step();
        x += 0.07f;
        w.MovePosition(ball, Vec3(x, 0.0f, 0.0f));
        for (int still = 0; still < 4; ++still)
            step();
        const bool inside = std::abs(x - 2.0f) <= 0.75f;
        const int moved = move * 5 + 2;
        if (inside && !enterStep) enterStep = moved;
        if (!inside && enterStep && !exitStep) exitStep = moved;
    }
    ASSERT_EQ(log.enters.size(), 1u);
    ASSERT_EQ(log.exits.size(), 1u);
    EXPECT_EQ(log.enters[0].step, enterStep);
    EXPECT_EQ(log.exits[0].step, exitStep);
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
