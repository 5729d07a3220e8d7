/*
 * Drives the physics components through scene objects: bodies, colliders and listening behaviours
 * sit on them, and each 0.02 s frame runs one physics step. Poses flow both ways, as a written
 * transform moves the body and a moved body writes its transform. Listeners append what they hear
 * to one shared list, receiver first and other side last, and the tests compare or count its
 * entries after a step. Further tests cover colliders that leave and return, ray casts and
 * scaling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/core/FieldTraits.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/LayerTable.h"

using namespace Orrery::Engine;

namespace {

// Shared by all listeners, so it also shows the order in which the two sides of an event are told.
std::vector<std::string> heard;

/// Records what reaches its object, with the other side's object name.
class Listener : public Behaviour, public ITriggerHandler, public ICollisionHandler {
    ORRERY_TYPE(Listener, Behaviour)
    void OnTriggerEnter(Collider& other) override {
        // `other` is the collider itself, so its own object is named even when the body sits on a
        // parent, as in "Zone enter Shape".
        heard.push_back(Owner().Name() + " enter " + other.Owner().Name());
    }
    void OnTriggerExit(Collider& other) override {
        heard.push_back(Owner().Name() + " exit " + other.Owner().Name());
    }
    void OnCollisionEnter(const Collision& c) override {
        heard.push_back(Owner().Name() + " hit " + c.gameObject->Name());
        // Kept from this listener's side: the two sides of one collision hold opposite normals. It
        // is zero if no contact came with the event.
        lastNormal = c.contacts.empty() ? Vec3(0.0f) : c.contacts[0].normal;
    }
    Vec3 lastNormal{0.0f};
};

/// A behaviour that hears nothing.
class Bystander : public Behaviour {
    ORRERY_TYPE(Bystander, Behaviour)
};

/// Hears trigger entries through an interface of its own, with no type record of its own: it shares
/// Bystander's record but not its layout.
class LateListener : public Bystander, public ITriggerHandler {
  public:
    // A plain Bystander has the same type record but no handler, so whether and where a handler
    // lies cannot be remembered by record alone.
    void OnTriggerEnter(Collider& other) override {
        heard.push_back(Owner().Name() + " late " + other.Owner().Name());
    }
};

}  // namespace

ORRERY_DEFINE_TYPE(Listener, "Orrery.Tests.Listener") {}
ORRERY_DEFINE_TYPE(Bystander, "Orrery.Tests.Bystander") {}

namespace {

class PhysicsComponentsTest : public Orrery::Testing::EngineFixture {
  protected:
    PhysicsComponentsTest() {
        heard.clear();
        StartLayer();
    }
    /// A kinematic ball of radius 0.5 at `at`.
    SceneObject& Ball(const char* name, Vec3 at) {
        SceneObject& o = GetScene().CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& body = o.AddComponent<Rigidbody>();
        // Keeps gravity and contacts from moving the ball, so it is only where a test puts it.
        body.SetKinematic(true);
        o.AddComponent<SphereCollider>();
        o.AddComponent<Listener>();
        return o;
    }
    SceneObject& Box(const char* name, Vec3 at, Vec3 size, bool trigger) {
        SceneObject& o = GetScene().CreateObject(name);
        o.GetTransform().SetPosition(at);
        // The size is the full extent, so 0.4 reaches 0.2 to each side. With no Rigidbody added,
        // the collider does not move by itself.
        o.AddComponent<BoxCollider>().SetSize(size);
        o.GetComponent<BoxCollider>()->SetTrigger(trigger);
        o.AddComponent<Listener>();
        return o;
    }
    // One fixed step takes 0.02 s, so `steps` frames are exactly that many physics steps.
    void Step(int steps = 1) { Frames(steps, 0.02); }
};

TEST_F(PhysicsComponentsTest, MovedBodiesWriteTheirTransformsAndCollisionsReachBothSides) {
    SceneObject& ball = Ball("Ball", {0, 0, 0});
    SceneObject& wall = Box("Wall", {2, 0, 0}, {0.4f, 4, 4}, false);
    auto* body = ball.GetComponent<Rigidbody>();
    // The ball moves 0.1 a step. The wall's near face is at 1.8 and the radius 0.5, so they meet
    // with the centre near 1.3, after 13 or 14 steps; 20 only bounds the loop. Stopping at the
    // first event keeps later steps out of the list.
    for (int i = 0; i < 20 && heard.empty(); ++i) {
        body->MovePosition(body->Position() + Vec3(5.0f * 0.02f, 0, 0));
        Step();
    }
    EXPECT_GT(ball.GetTransform().Position().x, 1.0f) << "the body's moves reach its transform";
    // ASSERT, because the next lines index both entries.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "Ball hit Wall");
    EXPECT_EQ(heard[1], "Wall hit Ball");
    const Vec3 n = ball.GetComponent<Listener>()->lastNormal;
    EXPECT_NEAR(n.x, -1.0f, 1e-3f) << "the ball's normal points from the wall to the ball";
    EXPECT_NEAR(wall.GetComponent<Listener>()->lastNormal.x, 1.0f, 1e-3f);
}

TEST_F(PhysicsComponentsTest, TriggerEnterAndExitReachTheColliderAndItsBodyObjects) {
    SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& ballRoot = GetScene().CreateObject("BallRoot");
    ballRoot.GetTransform().SetPosition({-3, 0, 0});
    ballRoot.AddComponent<Rigidbody>().SetKinematic(true);
    ballRoot.AddComponent<Listener>();
    SceneObject& shape = GetScene().CreateObject("Shape", &ballRoot.GetTransform());
    shape.AddComponent<SphereCollider>().SetRadius(0.25f);
    // The shape has no body of its own and belongs to the one on its parent.
    EXPECT_EQ(shape.GetComponent<SphereCollider>()->AttachedRigidbody(), ballRoot.GetComponent<Rigidbody>());
    (void)zone;
    ballRoot.GetTransform().SetPosition({0, 0, 0});  // a teleport by the transform
    Step();
    // Shape carries no listener, so on the ball's side the event is heard on the object of its
    // body.
    EXPECT_EQ(heard, (std::vector<std::string>{"Zone enter Shape", "BallRoot enter Zone"}));
    heard.clear();
    ballRoot.GetTransform().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"Zone exit Shape", "BallRoot exit Zone"}));
}

// Events reach the handlers among an object's behaviours, whatever other behaviours sit beside them and
// however the handler lies within its object; behaviours that handle nothing hear nothing.
TEST_F(PhysicsComponentsTest, EventsFindEachBehavioursHandlerWhereverItLies) {
    // The zone gets a Listener from Box and a Bystander beside it; the Bystander must add no
    // entry.
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true).AddComponent<Bystander>();
    SceneObject& a = GetScene().CreateObject("A");
    a.GetTransform().SetPosition({-3, 0, 0});
    a.AddComponent<Rigidbody>().SetKinematic(true);
    a.AddComponent<SphereCollider>().SetRadius(0.25f);
    // Two neighbours with the same type record, of which only the second handles triggers.
    a.AddComponent<Bystander>();
    a.AddComponent<LateListener>();
    SceneObject& b = Ball("B", {3, 0, 0});
    b.AddComponent<LateListener>();
    // The second round repeats the first, so anything the dispatch remembers from it must still
    // hold.
    for (int round = 0; round < 2; ++round) {
        // Also drops the exits heard when the balls were moved away at the end of the round
        // before.
        heard.clear();
        a.GetTransform().SetPosition({0, 0, 0});
        // The zone ends at z = 1, so a ball of radius 0.5 at 1.2 reaches 0.3 into it. It stays
        // clear of A, being 1.2 away where the radii add up to 0.75, and so no collision is heard.
        b.GetTransform().SetPosition({0, 0, 1.2f});
        Step();
        // Which of the two pairs is reported first does not matter here.
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, (std::vector<std::string>{"A late Zone", "B enter Zone", "B late Zone",
                                                   "Zone enter A", "Zone enter B"}))
            << "round " << round;
        a.GetTransform().SetPosition({-3, 0, 0});
        b.GetTransform().SetPosition({3, 0, 0});
        Step();
    }
}

TEST_F(PhysicsComponentsTest, ABodyWhoseTransformWasWrittenReportsThatPoseUntilTheNextStep) {
    SceneObject& ball = Ball("Ball", {0, 0, 0});
    auto* body = ball.GetComponent<Rigidbody>();
    Step();
    const Quat turned = Math::FromEuler({0, 90, 0});
    ball.GetTransform().SetPositionAndRotation({10, 0, 0}, turned);
    // No step has run since the write. If the old position were still reported, the move below
    // would aim at 0.1 and not at 10.1.
    EXPECT_EQ(body->Position(), Vec3(10, 0, 0)) << "the next step starts from the written pose";
    EXPECT_LT(Math::Angle(body->Rotation(), turned), 1e-3f);
    // a move computed from it goes on from there rather than back from the old pose
    body->MovePosition(body->Position() + Vec3(0.1f, 0, 0));
    Step();
    EXPECT_NEAR(ball.GetTransform().Position().x, 10.1f, 1e-5f);
    EXPECT_NEAR(body->Position().x, 10.1f, 1e-5f);
}

TEST_F(PhysicsComponentsTest, ADisabledOrDeactivatedColliderLeavesAtOnceAndSaysNothingMore) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& ball = Ball("Ball", {0, 0, 0});
    Step();
    // One enter for each side, Zone and Ball.
    ASSERT_EQ(heard.size(), 2u);
    heard.clear();
    ball.GetComponent<SphereCollider>()->SetEnabled(false);
    Step(3);
    EXPECT_TRUE(heard.empty()) << "no exit for a collider that left";
    ball.GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(heard.size(), 2u) << "back in: a new enter";
    heard.clear();
    ball.SetActive(false);
    // Checked before any step: deactivating the object takes its body out of the world
    // immediately.
    EXPECT_EQ(PhysicsSystem::Of(GetScene()).BodyCount(), 0u);
    Step(2);
    EXPECT_TRUE(heard.empty());
    // No body exists at this moment, so the transform alone holds the pose until the body is made
    // again.
    ball.GetTransform().SetPosition({10, 0, 0});
    ball.SetActive(true);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Position().x, 10.0f, 1e-5f)
        << "re-created where its transform is";
    // `ball` is a dangling reference from here on.
    GetScene().DestroyImmediate(ball);
    Step();
    EXPECT_TRUE(heard.empty());
}

TEST_F(PhysicsComponentsTest, RayCastsAreLimitedByLayerAndDistanceAndIgnoreTriggers) {
    SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
    floor.SetLayer(LayerTable::NameToLayer("Floor"));
    // Spans y 0.5 to 1.5 right above the floor, so the ray for the floor's layer has to pass
    // through it to report 0.
    SceneObject& pick = Box("Pick", {0, 1, 0}, {1, 1, 1}, false);
    pick.SetLayer(LayerTable::NameToLayer("Selector"));
    Box("Zone", {0, 3, 0}, {2, 1, 2}, true);
    Step();
    PhysicsSystem& physics = PhysicsSystem::Of(GetScene());
    const Ray down{{0, 10, 0}, {0, -1, 0}};
    auto hit = physics.Raycast(down, 100.0f, LayerTable::GetMask({"Floor"}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->Owner(), &floor);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);
    hit = physics.Raycast(down, 100.0f, LayerTable::GetMask({"Selector"}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->Owner(), &pick);
    // Box adds no Rigidbody, so a hit on it names a collider but no body.
    EXPECT_EQ(hit->rigidbody, nullptr);
    // From y = 10 a reach of 5 ends far above the floor's top at 0.
    EXPECT_FALSE(physics.Raycast(down, 5.0f, LayerTable::GetMask({"Floor"})).has_value()) << "out of reach";
    // -1 is not a layer, so the mask made from it matches nothing.
    EXPECT_FALSE(physics.Raycast(down, 100.0f, LayerTable::MaskOf(-1)).has_value());
}

TEST_F(PhysicsComponentsTest, ScaleResizesCollidersDownToASpeck) {
    Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    SceneObject& ball = Ball("Ball", {1.2f, 0, 0});  // radius 0.5: just outside the zone's side at 0.5
    Step();
    EXPECT_TRUE(heard.empty());
    // The radius becomes 1, so the ball reaches from 1.2 to 0.2, past the zone's side at 0.5.
    ball.GetTransform().SetLocalScale(Vec3(2.0f));
    Step();
    EXPECT_EQ(heard.size(), 2u) << "twice the radius reaches into the zone";
    heard.clear();
    // The centre at 1.2 lies outside the zone, so a ball without size no longer overlaps it. Each
    // side hears one exit, and the second step adds nothing.
    ball.GetTransform().SetLocalScale(Vec3(0.0f));
    Step(2);
    EXPECT_EQ(heard.size(), 2u) << "a ball scaled to nothing leaves the zone, and the world takes the speck";
}

}  // namespace
