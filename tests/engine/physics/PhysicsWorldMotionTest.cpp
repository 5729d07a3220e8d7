// Motion in the 3D physics world: queued moves, teleports, gravity, velocity changes, fast driven balls
// against thin walls, and the errors for bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "PhysicsTestScenes.h"
#include "common/AllocationCounter.h"
#include "engine/core/Errors.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Orrery::Engine;
using namespace Orrery::Testing;
using Orrery::Testing::AllocationCounter;

namespace {

void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(PhysicsMotion, KinematicMoveIsAppliedByTheNextStep) {
    PhysicsWorld w(NoGravity());
    const BodyId body = AddBody(w, BodyType::Kinematic, Vec3(0.0f));
    const ColliderId c = AddSphere(w, 0.5f, body, Vec3(0.0f, 1.0f, 0.0f));
    const Quat turned = Math::FromEuler(Vec3(0.0f, 90.0f, 0.0f));
    w.MovePosition(body, Vec3(5.0f, 0.0f, 0.0f));
    w.MovePosition(body, Vec3(1.0f, 0.0f, 0.0f));  // the last one wins
    w.MoveRotation(body, turned);
    ExpectVec(w.Position(body), Vec3(0.0f));
    w.Step(Step);
    ExpectVec(w.Position(body), Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_LT(Math::Angle(w.Rotation(body), turned), 1e-3f);
    ExpectVec(w.WorldPosition(c), Vec3(1.0f, 1.0f, 0.0f));
    // nothing queued: it stays
    w.Step(Step);
    ExpectVec(w.Position(body), Vec3(1.0f, 0.0f, 0.0f));
}

// The combined move is the two queued moves: the same pose to the last bit, for either kind of body.
TEST(PhysicsMotion, CombinedMoveEqualsMovePositionThenMoveRotation) {
    for (const BodyType type : {BodyType::Kinematic, BodyType::Dynamic}) {
        SCOPED_TRACE(type == BodyType::Kinematic ? "kinematic" : "dynamic");
        PhysicsWorld apart(NoGravity());
        PhysicsWorld together(NoGravity());
        const BodyId a = AddBody(apart, type, Vec3(0.0f));
        const BodyId b = AddBody(together, type, Vec3(0.0f));
        AddSphere(apart, 0.5f, a);
        AddSphere(together, 0.5f, b);
        const Vec3 to(0.07f, 0.0f, -0.03f);
        const Quat turned = Math::FromEuler(Vec3(0.0f, 33.0f, 0.0f)) * 1.0001f;  // not quite unit length
        apart.MovePosition(a, to);
        apart.MoveRotation(a, turned);
        together.MovePositionAndRotation(b, to, turned);
        apart.Step(Step);
        together.Step(Step);
        Vec3 position;
        Quat rotation;
        together.GetPositionAndRotation(b, position, rotation);
        EXPECT_EQ(position, apart.Position(a));
        EXPECT_EQ(rotation, apart.Rotation(a));
        EXPECT_EQ(position, together.Position(b));
        EXPECT_EQ(rotation, together.Rotation(b));
    }
}

// A dynamic body's move is where the body is after the step; its velocity is kept.
TEST(PhysicsMotion, DynamicMoveIsThePoseAfterTheStep) {
    PhysicsWorld w;
    const BodyId body = AddBody(w, BodyType::Dynamic, Vec3(0.0f), true);
    AddSphere(w, 0.5f, body);
    w.SetLinearVelocity(body, Vec3(1.0f, 0.0f, 0.0f));
    w.MovePosition(body, Vec3(0.0f, 3.0f, 0.0f));
    w.Step(Step);
    ExpectVec(w.Position(body), Vec3(0.0f, 3.0f, 0.0f));
    EXPECT_NEAR(w.LinearVelocity(body).x, 1.0f, 1e-4f);
    w.Step(Step);
    EXPECT_NEAR(w.Position(body).x, 0.02f, 1e-4f);
    EXPECT_LT(w.Position(body).y, 3.0f);
}

TEST(PhysicsMotion, SetPosePlacesNowWithoutVelocity) {
    PhysicsWorld w(NoGravity());
    const BodyId k = AddBody(w, BodyType::Kinematic, Vec3(0.0f));
    const ColliderId kc = AddSphere(w, 0.5f, k);
    // a dynamic box resting just past where the kinematic body lands
    const BodyId box = AddBody(w, BodyType::Dynamic, Vec3(10.6f, 0.0f, 0.0f));
    AddBox(w, Vec3(0.25f), box);
    w.SetPose(k, Vec3(10.0f, 0.0f, 0.0f), Math::Identity());
    ExpectVec(w.Position(k), Vec3(10.0f, 0.0f, 0.0f));
    ExpectVec(w.WorldPosition(kc), Vec3(10.0f, 0.0f, 0.0f));
    const auto hit = w.Raycast(Vec3(10.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, kc);
    // a teleport is not a 10 units per step motion: the overlapped box is pushed out gently
    for (int i = 0; i < 10; ++i)
        w.Step(Step);
    EXPECT_LT(glm::length(w.LinearVelocity(box)), 5.0f);
}

TEST(PhysicsMotion, GravityAndVelocityChangesIgnoreMass) {
    PhysicsWorld w;
    const BodyId falling = AddBody(w, BodyType::Dynamic, Vec3(0.0f), true);
    const BodyId floating = AddBody(w, BodyType::Dynamic, Vec3(5.0f, 0.0f, 0.0f), false);
    AddSphere(w, 0.5f, falling);
    AddSphere(w, 0.5f, floating);
    w.SetMass(floating, 10.0f);
    w.AddVelocityChange(falling, Vec3(0.0f, 0.0f, 2.0f));
    w.AddVelocityChange(floating, Vec3(0.0f, 0.0f, 2.0f));
    for (int i = 0; i < 50; ++i)
        w.Step(Step);
    EXPECT_NEAR(w.LinearVelocity(falling).y, -9.81f, 0.05f);
    EXPECT_NEAR(w.LinearVelocity(floating).y, 0.0f, 1e-5f);
    EXPECT_NEAR(w.LinearVelocity(falling).z, 2.0f, 1e-3f);
    EXPECT_NEAR(w.LinearVelocity(floating).z, 2.0f, 1e-3f);
    EXPECT_NEAR(w.Position(floating).z, 2.0f, 0.05f);
    // switching gravity on later works, also for a body that was at rest
    w.SetUseGravity(floating, true);
    w.Step(Step);
    EXPECT_LT(w.LinearVelocity(floating).y, -0.1f);
}

TEST(PhysicsMotion, KinematicVelocityIsKeptButDoesNotMove) {
    PhysicsWorld w(NoGravity());
    const BodyId k = AddBody(w, BodyType::Kinematic, Vec3(0.0f));
    AddSphere(w, 0.5f, k);
    w.SetLinearVelocity(k, Vec3(1.0f, 0.0f, 0.0f));
    w.AddVelocityChange(k, Vec3(0.0f, 0.0f, 3.0f));
    w.Step(Step);
    ExpectVec(w.LinearVelocity(k), Vec3(1.0f, 0.0f, 3.0f));
    ExpectVec(w.Position(k), Vec3(0.0f));
}

// A kinematic mover hands its motion to the dynamic bodies it runs into: its velocity, from its last two
// poses, is the same whether the world held a dynamic body all along or gets its first one as the mover
// reaches it (a world without dynamic bodies need not work that velocity out).
struct Mover {
    const char* name;
    Vec3 start;
    Vec3 perStep;
    float startDegrees;  // about the vertical axis through the body
    float degreesPerStep;
    Vec3 armOffset;  // where its box sits on the body
    int touches;     // the step in which it reaches the ball
};

std::ostream& operator<<(std::ostream& out, const Mover& m) {
    return out << m.name;
}

class PhysicsKinematicPush : public ::testing::TestWithParam<Mover> {};

TEST_P(PhysicsKinematicPush, MoverHitsTheFirstDynamicBodyAsAnyOther) {
    const Mover m = GetParam();
    struct Hit {
        Vec3 linear;
        Vec3 angular;
    };
    auto run = [&](bool bystander) {
        PhysicsWorld w(NoGravity());
        const BodyId mover = AddBody(w, BodyType::Kinematic, m.start);
        AddBox(w, Vec3(0.2f, 1.0f, 1.0f), mover, m.armOffset);
        if (bystander) AddSphere(w, 0.5f, AddBody(w, BodyType::Dynamic, Vec3(50.0f, 0.0f, 50.0f)));
        BodyId ball;
        for (int i = 1; i <= 60; ++i) {
            if (i == m.touches) {
                ball = AddBody(w, BodyType::Dynamic, Vec3(0.0f));
                AddSphere(w, 0.5f, ball);
            }
            w.MovePosition(mover, m.start + m.perStep * static_cast<float>(i));
            const float degrees = m.startDegrees + m.degreesPerStep * static_cast<float>(i);
            w.MoveRotation(mover, Math::FromEuler(Vec3(0.0f, degrees, 0.0f)));
            w.Step(Step);
        }
        return Hit{w.LinearVelocity(ball), w.AngularVelocity(ball)};
    };
    const Hit alone = run(false);
    const Hit withOther = run(true);
    EXPECT_EQ(alone.linear, withOther.linear);
    EXPECT_EQ(alone.angular, withOther.angular);
    // knocked away along the mover's way at about its speed
    EXPECT_GT(alone.linear.x, 1.5f);
}

const Mover Movers[] = {
    // 2.5 per second along x
    {"Sliding", Vec3(-3.0f, 0.0f, 0.0f), Vec3(0.05f, 0.0f, 0.0f), 0.0f, 0.0f, Vec3(0.0f), 47},
    // an arm reaching 1 to 3 from its pivot, turning at 150 degrees per second toward the ball 2 away
    {"Turning", Vec3(0.0f, 0.0f, 2.0f), Vec3(0.0f), 135.0f, -3.0f, Vec3(0.0f, 0.0f, -2.0f), 39},
};

INSTANTIATE_TEST_SUITE_P(, PhysicsKinematicPush, ::testing::ValuesIn(Movers),
                         [](const ::testing::TestParamInfo<Mover>& mover) {
                             return std::string(mover.param.name);
                         });

// Changing a body's type keeps its pose and velocity; destroying it leaves its colliders in place.
TEST(PhysicsMotion, TypeChangesAndBodyRemovalKeepColliders) {
    PhysicsWorld w(NoGravity());
    const BodyId body = AddBody(w, BodyType::Kinematic, Vec3(1.0f, 2.0f, 3.0f));
    const ColliderId c = AddSphere(w, 0.5f, body, Vec3(0.0f, 1.0f, 0.0f));
    w.SetLinearVelocity(body, Vec3(0.0f, 0.0f, 1.0f));
    w.SetType(body, BodyType::Dynamic);
    w.Step(Step);
    EXPECT_NEAR(w.Position(body).z, 3.02f, 1e-4f);
    w.SetType(body, BodyType::Static);
    EXPECT_EQ(w.Type(body), BodyType::Static);
    const Vec3 at = w.WorldPosition(c);
    w.DestroyBody(body);
    EXPECT_FALSE(w.Exists(body));
    EXPECT_FALSE(w.Body(c).Valid());
    ExpectVec(w.WorldPosition(c), at);
    const auto hit = w.Raycast(at + Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c);
}

// Growing a trigger sphere around a ball makes the ball enter it.
TEST(PhysicsMotion, ResizedTriggerMeetsWhatItNowReaches) {
    PhysicsWorld w(NoGravity());
    const ColliderId field = AddSphere(w, 0.5f, {}, Vec3(0.0f), true);
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(1.5f, 0.0f, 0.0f));
    AddSphere(w, 0.25f, ball);
    EventLog log;
    w.Step(Step);
    log.Record(w);
    EXPECT_TRUE(log.enters.empty());
    w.SetRadius(field, 2.0f);
    EXPECT_EQ(w.Desc(field).radius, 2.0f);
    w.Step(Step);
    log.Record(w);
    ASSERT_EQ(log.enters.size(), 1u);
    EXPECT_EQ(log.enters[0].event.trigger, field);
}

// Spheres change size in place (balls shrink and grow every step): no allocation, and overlaps follow.
TEST(PhysicsMotion, ResizingSpheresEveryStepAllocatesNothingAndOverlapsFollow) {
    PhysicsWorld w(NoGravity());
    const ColliderId field = AddSphere(w, 1.0f, {}, Vec3(0.0f), true);
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(1.5f, 0.0f, 0.0f));
    const ColliderId ballShape = AddSphere(w, 0.25f, ball);
    EventLog log;
    log.enters.reserve(4);
    log.exits.reserve(4);
    // The ball grows into the field (touching from 0.5), then the field draws back from it (apart
    // below 0.75), then both go back to their sizes.
    auto cycle = [&] {
        for (int i = 1; i <= 10; ++i) {
            w.SetRadius(ballShape, 0.25f + 0.05f * static_cast<float>(i));
            w.Step(Step);
            log.Record(w);
        }
        for (int i = 1; i <= 10; ++i) {
            w.SetRadius(field, 1.0f - 0.05f * static_cast<float>(i));
            w.Step(Step);
            log.Record(w);
        }
        w.SetRadius(ballShape, 0.25f);
        w.SetRadius(field, 1.0f);
        w.Step(Step);
    };
    cycle();  // warm-up: the world's lists reach their size
    ASSERT_EQ(log.enters.size(), 1u);
    EXPECT_EQ(log.enters[0].step, 5);
    ASSERT_EQ(log.exits.size(), 1u);
    EXPECT_EQ(log.exits[0].step, 16);
    log.enters.clear();
    log.exits.clear();
    AllocationCounter::Start();
    cycle();
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
    EXPECT_EQ(log.enters.size(), 1u);
    EXPECT_EQ(log.exits.size(), 1u);
}

struct FastCase {
    float radius;
    float thickness;
    float speed;
    float angleDegrees;
    float phase;  // start offset, so the last step before the wall ends at different distances
};

class PhysicsFastBall : public ::testing::TestWithParam<FastCase> {};

// The game moves its kinematic balls by velocity × dt and turns them around on collision enter with a
// wall. At three times the usual ball speed a ball must still be stopped by the first touch and bounce.
TEST_P(PhysicsFastBall, DrivenBallBouncesOffAThinWallWithoutPassing) {
    const FastCase c = GetParam();
    PhysicsWorld w(NoGravity());
    const float face = 3.0f;  // the wall's near face
    const ColliderId wall =
        AddBox(w, Vec3(0.5f * c.thickness, 2.0f, 10.0f), {}, Vec3(face + 0.5f * c.thickness, 0.0f, 0.0f));
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(-c.phase, 0.0f, 0.0f));
    const ColliderId sphere = AddSphere(w, c.radius, ball);
    const float a = c.angleDegrees * Math::Deg2Rad;
    Vec3 v = Vec3(std::cos(a), 0.0f, std::sin(a)) * c.speed;
    int bounces = 0;
    float deepest = -1.0f;
    for (int i = 0; i < 60; ++i) {
        w.MovePosition(ball, w.Position(ball) + v * Step);
        w.Step(Step);
        deepest = std::max(deepest, w.Position(ball).x + c.radius - face);
        for (const CollisionEvent& e : w.CollisionEnters()) {
            if (e.collider != sphere) continue;
            EXPECT_EQ(e.other, wall);
            const Vec3 n = w.Contacts(e)[0].normal;
            Vec3 r = Math::Reflect(v, n);
            r.y = 0.0f;
            v = Math::Normalized(r) * c.speed;
            ++bounces;
        }
    }
    EXPECT_EQ(bounces, 1);
    EXPECT_LT(v.x, 0.0f);
    EXPECT_LE(deepest, 0.02f) << "the ball went " << deepest << " into the wall";
    EXPECT_LT(w.Position(ball).x, face);
}

INSTANTIATE_TEST_SUITE_P(
    , PhysicsFastBall,
    ::testing::Values(FastCase{0.25f, 0.2f, 18.0f, 0.0f, 0.0f}, FastCase{0.25f, 0.2f, 18.0f, 0.0f, 0.13f},
                      FastCase{0.25f, 0.2f, 18.0f, 0.0f, 0.29f}, FastCase{0.25f, 0.2f, 18.0f, 35.0f, 0.07f},
                      FastCase{0.5f, 0.2f, 18.0f, 0.0f, 0.21f}, FastCase{0.25f, 0.5f, 9.0f, 0.0f, 0.05f},
                      FastCase{0.5f, 0.5f, 18.0f, 60.0f, 0.31f}, FastCase{0.25f, 0.05f, 18.0f, 0.0f, 0.17f}));

// A fast ball swept past another one stops at its surface when their paths come within the two radii and
// passes it otherwise: head on, grazing, and just clear of it.
TEST(PhysicsFastBallControl, SweptBallStopsAtABallItWouldGraze) {
    struct Case {
        float offset;  // sideways distance between the two centres
        bool meets;
    };
    for (const Case c : {Case{0.0f, true}, Case{0.45f, true}, Case{0.49f, true}, Case{0.53f, false}}) {
        SCOPED_TRACE(c.offset);
        PhysicsWorld w(NoGravity());
        const BodyId target = AddBody(w, BodyType::Kinematic, Vec3(2.0f, 0.0f, c.offset));
        const ColliderId still = AddSphere(w, 0.25f, target);
        const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(-0.17f, 0.0f, 0.0f));
        const ColliderId sphere = AddSphere(w, 0.25f, ball);
        int hits = 0;
        float closest = 10.0f;
        for (int i = 0; i < 12; ++i) {
            w.MovePosition(ball, w.Position(ball) + Vec3(18.0f * Step, 0.0f, 0.0f));
            w.Step(Step);
            closest = std::min(closest, glm::distance(w.Position(ball), w.Position(target)));
            for (const CollisionEvent& e : w.CollisionEnters())
                hits += e.collider == sphere && e.other == still ? 1 : 0;
        }
        EXPECT_EQ(hits, c.meets ? 1 : 0);
        if (c.meets) {
            EXPECT_GE(closest, 0.5f - 0.02f) << "the ball went into the other";
        }
    }
}

// A ball touching another (as a sweep leaves it, a little inside) and moved on at an angle to the line
// between them: away from the other it goes the whole way, into it it stops or slides along it and never
// sinks in.
TEST(PhysicsFastBallControl, BallTouchingAnotherLeavesItFreelyAndNeverSinksIntoIt) {
    struct Case {
        float degrees;  // between the move and the direction away from the other ball
        float length;
    };
    for (const Case c : {Case{0.0f, 0.1f}, Case{60.0f, 0.1f}, Case{85.0f, 0.1f}, Case{89.0f, 0.02f},
                         Case{91.0f, 0.1f}, Case{120.0f, 0.1f}, Case{180.0f, 0.1f}, Case{30.0f, 0.01f}}) {
        SCOPED_TRACE(c.degrees);
        SCOPED_TRACE(c.length);
        PhysicsWorld w(NoGravity());
        const BodyId other = AddBody(w, BodyType::Kinematic, Vec3(0.0f));
        AddSphere(w, 0.5f, other);
        const Vec3 start(0.745f, 0.0f, 0.0f);
        const BodyId ball = AddBody(w, BodyType::Kinematic, start);
        AddSphere(w, 0.25f, ball);
        for (int i = 0; i < 2; ++i) {
            w.MovePosition(ball, start);
            w.Step(Step);
        }
        const float radians = c.degrees * Math::Pi / 180.0f;
        const Vec3 move = Vec3(std::cos(radians), 0.0f, std::sin(radians)) * c.length;
        w.MovePosition(ball, start + move);
        w.Step(Step);
        const Vec3 at = w.Position(ball);
        if (c.degrees < 90.0f)
            ExpectVec(at, start + move, 1e-6f);
        else
            EXPECT_GE(glm::length(at), 0.75f - 0.02f) << "the ball went into the other";
    }
}

// A swept move looks for what it could run into among the objects its own broadphase bounds are paired
// with, as long as the move stays inside those bounds. However a wall comes to stand in a rolling ball's
// path, the ball stops at it (a missed wall lets the ball sink up to a whole step's travel into it).
struct WallArrival {
    const char* name;
    /// Puts the wall at `at` during the run (the ball has been rolling for a few steps); returns it.
    ColliderId (*arrive)(PhysicsWorld& w, Vec3 halfExtents, Vec3 at, ColliderId prepared);
    /// Before the run: what `arrive` works on (invalid: nothing).
    ColliderId (*prepare)(PhysicsWorld& w, Vec3 halfExtents, Vec3 at);
};

void PrintTo(const WallArrival& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsSweepNeighbours : public ::testing::TestWithParam<WallArrival> {};

constexpr int HiddenLayer = 5;
const Vec3 Far(0.0f, 0.0f, 40.0f);

const WallArrival WallArrivals[] = {
    {"Created", [](PhysicsWorld& w, Vec3 h, Vec3 at, ColliderId) { return AddBox(w, h, {}, at); }, nullptr},
    {"PlacedThere",
     [](PhysicsWorld& w, Vec3, Vec3 at, ColliderId wall) {
         w.SetPose(w.Body(wall), at, Math::Identity());
         return wall;
     },
     [](PhysicsWorld& w, Vec3 h, Vec3) { return AddBox(w, h, AddBody(w, BodyType::Static, Far)); }},
    {"KinematicPlacedThere",
     [](PhysicsWorld& w, Vec3, Vec3 at, ColliderId wall) {
         w.SetPose(w.Body(wall), at, Math::Identity());
         return wall;
     },
     [](PhysicsWorld& w, Vec3 h, Vec3) { return AddBox(w, h, AddBody(w, BodyType::Kinematic, Far)); }},
    {"TriggerMadeSolid",
     [](PhysicsWorld& w, Vec3, Vec3, ColliderId wall) {
         w.SetTrigger(wall, false);
         return wall;
     },
     [](PhysicsWorld& w, Vec3 h, Vec3 at) { return AddBox(w, h, {}, at, true); }},
    {"LayersMadeToMeet",
     [](PhysicsWorld& w, Vec3, Vec3, ColliderId wall) {
         w.SetLayersCollide(0, HiddenLayer, true);
         return wall;
     },
     [](PhysicsWorld& w, Vec3 h, Vec3 at) {
         w.SetLayersCollide(0, HiddenLayer, false);
         return AddBox(w, h, {}, at, false, HiddenLayer);
     }},
    {"InTheSlotOfADestroyedNeighbour",
     [](PhysicsWorld& w, Vec3 h, Vec3 at, ColliderId beside) {
         w.DestroyCollider(beside);
         return AddBox(w, h, {}, at);
     },
     // beside the path, within the ball's broadphase bounds from the start
     [](PhysicsWorld& w, Vec3, Vec3) { return AddBox(w, Vec3(0.05f), {}, Vec3(0.3f, 0.0f, 0.45f)); }},
    {"AmongMoreNeighboursThanAreListed",
     [](PhysicsWorld& w, Vec3 h, Vec3 at, ColliderId) { return AddBox(w, h, {}, at); },
     // small boxes just above the whole path: the ball's bounds always meet a dozen of them
     [](PhysicsWorld& w, Vec3, Vec3) {
         for (int i = 0; i < 40; ++i)
             for (const float z : {-0.2f, 0.0f, 0.2f})
                 AddBox(w, Vec3(0.04f), {}, Vec3(0.05f * static_cast<float>(i), 0.5f, z));
         return ColliderId{};
     }},
};

TEST_P(PhysicsSweepNeighbours, BallStopsAtAWallThatCameIntoItsPath) {
    const WallArrival c = GetParam();
    const Vec3 half(0.02f, 1.0f, 2.0f);
    const float face = 1.5f;
    const Vec3 at(face + half.x, 0.0f, 0.0f);
    // Starting offsets put the step that reaches the wall at different places within the ball's bounds.
    for (const float phase : {0.0f, 0.03f, 0.06f, 0.09f}) {
        SCOPED_TRACE(phase);
        PhysicsWorld w(NoGravity());
        const ColliderId prepared = c.prepare ? c.prepare(w, half, at) : ColliderId{};
        const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(-phase, 0.0f, 0.0f));
        const ColliderId sphere = AddSphere(w, 0.25f, ball);
        const Vec3 v(6.0f, 0.0f, 0.0f);
        ColliderId wall;
        int hits = 0;
        float deepest = -1.0f;
        for (int i = 0; i < 20; ++i) {
            if (i == 3) wall = c.arrive(w, half, at, prepared);
            w.MovePosition(ball, w.Position(ball) + v * Step);
            w.Step(Step);
            deepest = std::max(deepest, w.Position(ball).x + 0.25f - face);
            for (const CollisionEvent& e : w.CollisionEnters())
                hits += e.collider == sphere && e.other == wall ? 1 : 0;
        }
        EXPECT_EQ(hits, 1);
        EXPECT_LE(deepest, 0.02f) << "the ball went " << deepest << " into the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(, PhysicsSweepNeighbours, ::testing::ValuesIn(WallArrivals),
                         [](const ::testing::TestParamInfo<WallArrival>& arrival) {
                             return arrival.param.name;
                         });

// A ball that another ball sends back into the wall it is touching (no new collision enter, so the game
// does not turn it around) slides along the wall instead of going through it.
TEST(PhysicsFastBallControl, BallPushedIntoAWallItTouchesSlidesAlongIt) {
    PhysicsWorld w(NoGravity());
    AddBox(w, Vec3(0.1f, 2.0f, 20.0f), {}, Vec3(3.1f, 0.0f, 0.0f));
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(2.5f, 0.0f, 0.0f));
    AddSphere(w, 0.25f, ball);
    int enters = 0;
    for (int i = 0; i < 60; ++i) {
        const Vec3 v = i < 10 ? Vec3(5.0f, 0.0f, 0.0f) : Vec3(4.0f, 0.0f, 3.0f);
        w.MovePosition(ball, w.Position(ball) + v * Step);
        w.Step(Step);
        enters += static_cast<int>(w.CollisionEnters().size());
        EXPECT_LE(w.Position(ball).x + 0.25f - 3.0f, 0.02f) << "step " << i;
    }
    EXPECT_EQ(enters, 2);
    EXPECT_NEAR(w.Position(ball).z, 50.0f * 3.0f * Step, 0.05f);
}

bool StopsAtAllBut(const void* context, ColliderId other) {
    return other != *static_cast<const ColliderId*>(context);
}

// A swept move stops at the solid colliders its body's filter keeps and moves on through the others.
TEST(PhysicsFastBallControl, SweepFilterChoosesWhatStopsAKinematicMove) {
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "passed over");
        PhysicsWorld w(NoGravity());
        const ColliderId box = AddBox(w, Vec3(0.1f, 2.0f, 2.0f), {}, Vec3(1.0f, 0.0f, 0.0f));
        const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(0.0f));
        AddSphere(w, 0.25f, ball);
        const ColliderId passed = kept ? ColliderId{} : box;
        w.SetSweepFilter(ball, SweepFilter{&StopsAtAllBut, &passed});
        int enters = 0;
        for (int i = 0; i < 20; ++i) {
            w.MovePosition(ball, w.Position(ball) + Vec3(0.1f, 0.0f, 0.0f));
            w.Step(Step);
            enters += static_cast<int>(w.CollisionEnters().size());
        }
        EXPECT_EQ(enters, 2) << "the touch is reported either way";
        if (kept)
            EXPECT_LT(w.Position(ball).x, 0.9f - 0.25f + 0.02f);
        else
            EXPECT_NEAR(w.Position(ball).x, 2.0f, 1e-4f);
    }
}

// Without sweeping, the same ball at the same speed sinks deep into the wall before its contact is seen.
TEST(PhysicsFastBallControl, DiscreteMovesSinkIntoTheWall) {
    PhysicsWorld w(NoGravity());
    AddBox(w, Vec3(0.1f, 2.0f, 4.0f), {}, Vec3(3.1f, 0.0f, 0.0f));
    const BodyId ball = AddBody(w, BodyType::Kinematic, Vec3(-0.29f, 0.0f, 0.0f));
    AddSphere(w, 0.25f, ball);
    w.SetContinuous(ball, false);
    float deepest = -1.0f;
    for (int i = 0; i < 20; ++i) {
        w.MovePosition(ball, w.Position(ball) + Vec3(18.0f * Step, 0.0f, 0.0f));
        w.Step(Step);
        deepest = std::max(deepest, w.Position(ball).x + 0.25f - 3.0f);
        if (!w.CollisionEnters().empty()) break;
    }
    EXPECT_GT(deepest, 0.1f);
}

// A dynamic ball thrown at three times the ball speed at a thin wall stays on its side.
TEST(PhysicsFastBallControl, FastDynamicBallDoesNotTunnel) {
    PhysicsWorld w(NoGravity());
    AddBox(w, Vec3(0.1f, 2.0f, 4.0f), {}, Vec3(3.1f, 0.0f, 0.0f));
    const BodyId ball = AddBody(w, BodyType::Dynamic, Vec3(-0.29f, 0.0f, 0.0f));
    AddSphere(w, 0.25f, ball);
    w.SetLinearVelocity(ball, Vec3(18.0f, 0.0f, 0.0f));
    for (int i = 0; i < 40; ++i)
        w.Step(Step);
    EXPECT_LT(w.Position(ball).x, 3.0f);
}

TEST(PhysicsErrors, BadInputIsRejectedWithTheFunctionNamed) {
    PhysicsWorld w;
    const BodyId body = AddBody(w, BodyType::Dynamic, Vec3(0.0f));
    const ColliderId c = AddSphere(w, 0.5f, body);
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const EngineError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { w.Step(0.0f); }),
              "PhysicsWorld::Step: step length 0.000000 is not a positive number");
    EXPECT_EQ(message([&] { AddSphere(w, 0.0f); }),
              "PhysicsWorld::CreateCollider: sphere radius 0.000000 is not above 0");
    EXPECT_EQ(message([&] { AddSphere(w, 0.5f, {}, Vec3(0.0f), false, 32); }),
              "PhysicsWorld::CreateCollider: physics layer 32 is out of range 0..31");
    EXPECT_EQ(message([&] { w.CreateCollider(ColliderDesc::Plane(), body); }),
              "PhysicsWorld::CreateCollider: a plane collider cannot be attached to dynamic body 0:1");
    EXPECT_EQ(message([&] { w.SetHalfExtents(c, Vec3(1.0f)); }),
              "PhysicsWorld::SetHalfExtents: collider 0:1 is not a box");
    EXPECT_EQ(message([&] { w.SetMass(body, -1.0f); }),
              "PhysicsWorld::SetMass: mass -1.000000 is not above 0");
    w.DestroyCollider(c);
    EXPECT_EQ(message([&] { w.Layer(c); }), "PhysicsWorld::Layer: collider 0:1 does not exist");
    w.DestroyBody(body);
    EXPECT_EQ(message([&] { w.MovePosition(body, Vec3(0.0f)); }),
              "PhysicsWorld::MovePosition: body 0:1 does not exist");
    EXPECT_EQ(message([&] { w.CreateCollider(ColliderDesc::Sphere(1.0f), body); }),
              "PhysicsWorld::CreateCollider: body 0:1 does not exist");
}

}  // namespace
