// The 2D physics components on a running scene: transform and body kept in step, colliders scaled,
// posed, switched and re-layered, bodies leaving their colliders behind, pointer events reaching
// colliders through the main camera, and the components authored in content.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/app/Physics2DRaycaster.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerHandlers.h"

using namespace Orrery::Engine;

namespace {

// Shared by the whole process, so it must be emptied before each test; Taps appends in the order
// the callbacks arrive.
std::vector<std::string> events;

/// Records "<object>:<event>" for presses and clicks.
class Taps : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
  public:
    void OnPointerDown(const PointerEventData&) override { events.push_back(Owner().Name() + ":down"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back(Owner().Name() + ":click"); }
};

class Physics2DComponentsTest : public Orrery::Testing::EngineFixture {
  protected:
    // GoogleTest builds a fresh fixture for each test, so no taps carry over and a layer is
    // running before the test body adds objects.
    Physics2DComponentsTest() {
        events.clear();
        StartLayer();
    }

    // The position is in world space even under a parent: a child put at (2, -10) below a root at
    // (0, -10) keeps an offset of (2, 0).
    SceneObject& Object(const char* name, Vec3 at, Transform* parent = nullptr) {
        SceneObject& o = GetScene().CreateObject(name, parent);
        o.GetTransform().SetPosition(at);
        return o;
    }
    Rigidbody2D& Body(SceneObject& o, BodyType type, float gravityScale = 1.0f) {
        auto& body = o.AddComponent<Rigidbody2D>();
        body.SetBodyType(type);
        body.SetGravityScale(gravityScale);
        return body;
    }
    Physics2DSystem& Physics() { return Physics2DSystem::Of(GetScene()); }
    // Returns the object that holds the collider, which may be a child of the body's object, or
    // null when the point hits nothing. The default mask has each layer bit set.
    SceneObject* Under(Vec2 point, std::uint32_t mask = ~0u) {
        Collider2D* c = Physics().OverlapPoint(point, mask);
        return c ? &c->Owner() : nullptr;
    }
    // Frames of 0.02 seconds, which the tests treat as one physics step each.
    void Step(int steps = 1) { Frames(steps, 0.02); }
};

TEST_F(Physics2DComponentsTest, BodiesFallByTheirGravityScaleAndWriteBackOnlyTheirPlaneMotion) {
    std::vector<SceneObject*> objects;
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        // The scale also spaces the bodies, at x = 0, 10 and 20, so their circles never touch. The
        // z of 3 is there to be checked after the fall.
        SceneObject& o = Object("Body", {10.0f * scale, 0, 3});
        Body(o, BodyType::Dynamic, scale);
        o.AddComponent<CircleCollider2D>();
        objects.push_back(&o);
    }
    Step(10);
    auto fall = [&](int i) { return -objects[static_cast<std::size_t>(i)]->GetTransform().Position().y; };
    EXPECT_EQ(fall(0), 0.0f);
    EXPECT_GT(fall(1), 0.1f);
    // Over equal steps from rest the distance is proportional to the acceleration, so double the
    // gravity scale gives double the fall.
    EXPECT_NEAR(fall(2), 2.0f * fall(1), 1e-4f);
    for (SceneObject* o : objects) {
        EXPECT_EQ(o->GetTransform().Position().z, 3.0f) << "the world moves (x, y) only";
        EXPECT_FLOAT_EQ(o->GetTransform().Position().x, o->GetComponent<Rigidbody2D>()->Position().x);
    }

    // A world turn is made about the z axis: a tilt of the object survives it.
    SceneObject& tilted = Object("Tilted", {0, 10, 0});
    // Tilting by 30 degrees about x leaves Right at (1, 0, 0) and brings Forward's z to cos 30,
    // about 0.866. The 90 degree turn about z then takes Right to (0, 1, 0) and keeps that z;
    // losing the tilt would make it 1.
    tilted.GetTransform().SetEulerAngles({30, 0, 0});
    Rigidbody2D& turner = Body(tilted, BodyType::Kinematic);
    turner.MoveRotation(90.0f);
    Step();
    const Transform& t = tilted.GetTransform();
    EXPECT_NEAR(t.Right().y, 1.0f, 1e-5f);
    EXPECT_NEAR(t.Forward().z, std::cos(30.0f * Math::Deg2Rad), 1e-5f);
    EXPECT_NEAR(turner.Rotation(), 90.0f, 1e-4f);
}

TEST_F(Physics2DComponentsTest, MovePositionIsAppliedAtTheNextStepAndAtOnceOutsideTheWorld) {
    SceneObject& o = Object("Mover", {0, 0, -1});
    Rigidbody2D& body = Body(o, BodyType::Kinematic);
    o.AddComponent<BoxCollider2D>();
    // With the body enabled this is only a request: transform and body both still read zero until
    // the step carries it out.
    body.MovePosition({3, 4});
    EXPECT_EQ(Vec2(o.GetTransform().Position()), Vec2(0.0f)) << "nothing moves before the step";
    EXPECT_EQ(body.Position(), Vec2(0.0f));
    Step();
    EXPECT_EQ(o.GetTransform().Position(), Vec3(3, 4, -1));
    // The point lies 0.4 from the new centre (3, 4) on both axes, inside the default box but far
    // from where the box began.
    EXPECT_EQ(Under({3.4f, 4.4f}), &o) << "its collider went with it";

    // A transform moved by game code places the body before the next step.
    o.GetTransform().SetPosition({-5, 0, -1});
    Step();
    EXPECT_EQ(body.Position(), Vec2(-5, 0));

    body.SetEnabled(false);
    // A disabled body has no step to wait for, so the move goes straight to the transform. It
    // still sets x and y only, and z stays at -1.
    body.MovePosition({7, 7});
    EXPECT_EQ(o.GetTransform().Position(), Vec3(7, 7, -1));
}

TEST_F(Physics2DComponentsTest, CollidersFollowScaleOffsetRotationAndTheirBody) {
    SceneObject& box = Object("Box", {10, 0, 0});
    // Scale multiplies the collider's own size: a width of 2 times 2 gives 4, or 2 to either side
    // of x = 10.
    box.GetTransform().SetLocalScale({2, 1, 1});
    box.AddComponent<BoxCollider2D>().SetSize({2, 1});  // (8, -0.5) to (12, 0.5)
    SceneObject& circle = Object("Circle", {0, 5, 0});
    // A circle cannot stretch, so the largest scale sets its radius: 0.5 times 3 is 1.5. The
    // offset scales per axis, so its x of 1 stays 1.
    circle.GetTransform().SetLocalScale({1, 3, 1});
    auto& round = circle.AddComponent<CircleCollider2D>();
    round.SetOffset({1, 0});  // radius 1.5 about (1, 5)
    struct Probe {
        Vec2 point;
        SceneObject* expected;
    };
    // Points sit 0.1 inside or outside an edge. The circle spans x from -0.5 to 2.5, so 2.4 hits
    // and -0.6 misses. No step has run, so queries work from the current transforms.
    for (const Probe& p : {Probe{{11.9f, 0.4f}, &box}, Probe{{12.1f, 0}, nullptr}, Probe{{8.1f, -0.4f}, &box},
                           Probe{{2.4f, 5}, &circle}, Probe{{-0.6f, 5}, nullptr}})
        EXPECT_EQ(Under(p.point), p.expected) << p.point.x << ", " << p.point.y;

    circle.GetTransform().SetEulerAngles({0, 0, 90});  // the offset turns with the object: centre (0, 6)
    // The circle now reaches up to 6 + 1.5 = 7.5. The old point (2.4, 5) is 2.6 from the new
    // centre, so it misses.
    EXPECT_EQ(Under({0, 7.4f}), &circle);
    EXPECT_EQ(Under({2.4f, 5}), nullptr);

    // A collider on a child moves with the body above it.
    SceneObject& root = Object("Root", {0, -10, 0});
    Rigidbody2D& body = Body(root, BodyType::Kinematic);
    SceneObject& child = Object("Child", {2, -10, 0}, &root.GetTransform());
    auto& carried = child.AddComponent<CircleCollider2D>();
    // The child has no body of its own, so the collider attaches to the one on its parent.
    EXPECT_EQ(carried.AttachedRigidbody(), &body);
    body.MovePosition({0, -20});
    Step();
    // The root moved down by 10 and the child kept its offset of 2 in x, so both its collider and
    // its transform end at (2, -20).
    EXPECT_EQ(Under({2, -20}), &child);
    EXPECT_NEAR(child.GetTransform().Position().y, -20.0f, 1e-5f);
}

TEST_F(Physics2DComponentsTest, DisabledDeactivatedOrDestroyedCollidersLeaveAtOnce) {
    SceneObject& o = Object("Pad", {0, 0, 0});
    auto& pad = o.AddComponent<BoxCollider2D>();
    // A new collider can be found before any step; the later misses would mean nothing without
    // this hit.
    ASSERT_EQ(Under({0, 0}), &o);
    pad.SetEnabled(false);
    EXPECT_EQ(Under({0, 0}), nullptr) << "no step needed";
    EXPECT_EQ(Physics().ColliderCount(), 0u);
    pad.SetEnabled(true);
    EXPECT_EQ(Under({0, 0}), &o);
    o.SetActive(false);
    EXPECT_EQ(Under({0, 0}), nullptr);
    o.SetActive(true);
    // Destroys the component alone; the object stays active, so the miss is due to the missing
    // collider.
    GetScene().DestroyImmediate(pad);
    EXPECT_EQ(Under({0, 0}), nullptr);
    EXPECT_EQ(Physics().ColliderCount(), 0u);
}

TEST_F(Physics2DComponentsTest, LayerComesFromTheObjectAndTriggerFromTheCollider) {
    SceneObject& o = Object("Pad", {0, 0, 0});
    o.SetLayer(5);
    auto& pad = o.AddComponent<BoxCollider2D>();
    EXPECT_EQ(Physics().World().Desc(pad.Id()).layer, 5);
    // The mask has each bit set except 5, so the pad is skipped only because the collider took its
    // object's layer.
    EXPECT_EQ(Under({0, 0}, ~(1u << 5)), nullptr);
    o.SetLayer(6);
    EXPECT_EQ(Under({0, 0}, 1u << 6), &o) << "a query sees the new layer at once";
    pad.SetTrigger(true);
    // The trigger flag is read from the world after a step, while the layer change above is
    // queried without one.
    Step();
    EXPECT_TRUE(Physics().World().Desc(pad.Id()).trigger);
    EXPECT_EQ(Under({0, 0}), &o) << "triggers are found by point queries";
}

TEST_F(Physics2DComponentsTest, ADisabledBodyLeavesItsCollidersStaticWhereTheyAre) {
    SceneObject& root = Object("Root", {4, 0, 0});
    Rigidbody2D& body = Body(root, BodyType::Kinematic);
    auto& pad = root.AddComponent<BoxCollider2D>();
    ASSERT_EQ(pad.AttachedRigidbody(), &body);
    body.SetEnabled(false);
    EXPECT_EQ(pad.AttachedRigidbody(), nullptr);
    // Losing its body does not take the collider out of the world; it stays at the object's
    // position with no body attached.
    EXPECT_EQ(Under({4, 0}), &root);
    body.SetEnabled(true);
    EXPECT_EQ(pad.AttachedRigidbody(), &body);
    // Moving after the body is enabled again shows that the collider follows it, beyond merely
    // reporting it as attached.
    body.MovePosition({4, 3});
    Step();
    EXPECT_EQ(Under({4, 3}), &root);
}

TEST_F(Physics2DComponentsTest, SteppingMovingBodiesAllocatesNothing) {
    for (int i = 0; i < 8; ++i) {
        // Circles of radius 0.4 placed 2 apart leave gaps of 1.2, and with gravity scale 0 nothing
        // drifts, so the measured steps involve no contacts.
        SceneObject& o = Object("Body", {2.0f * static_cast<float>(i), 0, 0});
        Body(o, i % 2 ? BodyType::Kinematic : BodyType::Dynamic, 0.0f);
        o.AddComponent<CircleCollider2D>().SetRadius(0.4f);
    }
    SceneObject& mover = Object("Mover", {0, 5, 0});
    Rigidbody2D& moved = Body(mover, BodyType::Kinematic);
    mover.AddComponent<BoxCollider2D>();
    auto move = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            moved.MovePosition(moved.Position() + Vec2(0.1f, 0.0f));
            Step();
        }
    };
    // Runs before counting starts, so storage that grows on first use is not charged to the steady
    // state measured below.
    move(3);
    Orrery::Testing::AllocationCounter::Start();
    move(20);
    EXPECT_EQ(Orrery::Testing::AllocationCounter::Stop(), 0u);
}

TEST_F(Physics2DComponentsTest, PointerEventsReachCollidersThroughTheMainCamera) {
    SceneObject& eye = Object("Main Camera", {0, 0, -10});
    eye.SetTag(Camera::MainCameraTag);
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);  // 192 pixels per unit on the 1080 × 1920 screen
    SceneObject& token = Object("Token", {1, 0, 0});
    auto& pad = token.AddComponent<BoxCollider2D>();
    token.AddComponent<Taps>();

    // The screen centre (540, 960) shows the world origin, and 192 pixels to the right is one
    // unit, which is the token's centre.
    const Vec2 onToken(540.0f + 192.0f, 960.0f);
    const Vec2 seen = *Physics2DRaycaster::ScreenToPlanePoint(camera, onToken);
    EXPECT_NEAR(seen.x, 1.0f, 1e-4f);
    EXPECT_NEAR(seen.y, 0.0f, 1e-4f);
    // Press and release are both sent before the single frame, so that one frame has to deliver
    // the down and the click in order.
    auto tap = [&](Vec2 at) {
        platform.PointerDown(at);
        platform.PointerUp(at);
        Frames(1);
    };
    tap(onToken);
    // This is world (0, 0), while the token's box starts at x = 0.5, so the tap adds no event.
    tap({540, 960});  // beside the token
    EXPECT_EQ(events, (std::vector<std::string>{"Token:down", "Token:click"}));

    events.clear();
    camera.SetCullingMask(~1u);  // the camera does not draw layer 0
    tap(onToken);
    // Drawing layer 0 again leaves the disabled collider as the sole reason for the second tap to
    // be silent.
    camera.SetCullingMask(~0u);
    pad.SetEnabled(false);
    tap(onToken);
    EXPECT_TRUE(events.empty());

    camera.SetOrthographic(false);
    // In perspective the ray through the screen centre runs along the view axis from (0, 0, -10),
    // so it meets the z = 0 plane at the origin.
    EXPECT_NEAR(glm::length(*Physics2DRaycaster::ScreenToPlanePoint(camera, {540, 960})), 0.0f, 1e-4f);
    // The camera still looks towards +z, so from z = 10 its rays move away from the plane and
    // there is no point to return.
    eye.GetTransform().SetPosition({0, 0, 10});
    EXPECT_FALSE(Physics2DRaycaster::ScreenToPlanePoint(camera, {540, 960}).has_value())
        << "the plane is behind";
}

TEST_F(Physics2DComponentsTest, ComponentsAreAuthoredInContent) {
    Orrery::Testing::TempDirectory root;
    AssetDatabase::SetRoot(root.Path());
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the loader opens it.
    std::ofstream(root.Path() / "token.json", std::ios::binary) << R"({
      "name": "Token", "layer": 3, "transform": {"position": [2, 0, 0]},
      "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0.5},
        {"type": "BoxCollider2D", "size": [2, 4], "offset": [1, 0], "isTrigger": true},
        {"type": "CircleCollider2D", "radius": 0.25, "enabled": false}
      ]
    })";
    SceneObject& token = SceneLoader::LoadObject(GetScene(), "token.json");
    // Assets are released before the checks, so the components must hold their values without the
    // loaded file.
    AssetDatabase::UnloadAll();
    auto* body = token.GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetBodyType(), BodyType::Kinematic);
    EXPECT_EQ(body->GravityScale(), 0.5f);
    const ColliderDesc2D& box = Physics().World().Desc(token.GetComponent<BoxCollider2D>()->Id());
    // Content gives full sizes and the world keeps halves: [2, 4] becomes (1, 2).
    EXPECT_EQ(box.halfExtents, Vec2(1, 2));
    EXPECT_EQ(box.offset, Vec2(1, 0));
    EXPECT_TRUE(box.trigger);
    EXPECT_EQ(box.layer, 3);
    // Read from the component, since a disabled circle has no entry in the world to inspect.
    EXPECT_EQ(token.GetComponent<CircleCollider2D>()->Radius(), 0.25f);
    EXPECT_EQ(Physics().ColliderCount(), 1u) << "the disabled circle stays out of the world";
}

}  // namespace
