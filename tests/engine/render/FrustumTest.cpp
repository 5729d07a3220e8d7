/*
 * Checks which world-space boxes and points a camera's frustum accepts. The fixture owns a scene
 * with one camera clipped to depths 1 to 100. Two table tests hand named boxes to Check, which
 * takes one frustum from the camera and compares the answer for each box. The remaining tests move
 * the camera or a renderer and take a new frustum after changing the projection, so the camera
 * must be set up before FromCamera runs.
 */
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Orrery::Engine;

enum class Expect { Seen, Hidden };

struct BoxCase {
    const char* name;
    Bounds box;
    Expect expect;
};

class FrustumTest : public ::testing::Test {
  protected:
    FrustumTest() {
        // Screen holds shared state, so it is reset before the camera is used. The aspect 1080 /
        // 1920 = 0.5625 is what turns a half height of 5 into the half width of 2.8125 in the
        // tables.
        Screen::Reset();  // 1080 × 1920 portrait
        SceneObject& o = scene.CreateObject("Camera");
        camera = &o.AddComponent<Camera>();
        camera->SetNearClipPlane(1.0f);
        camera->SetFarClipPlane(100.0f);
    }

    template <std::size_t N>
    void Check(const BoxCase (&cases)[N]) {
        // Taken when Check is called, so a test has to choose its projection first.
        const Frustum frustum = Frustum::FromCamera(*camera);
        for (const BoxCase& c : cases)
            EXPECT_EQ(frustum.Intersects(c.box) ? Expect::Seen : Expect::Hidden, c.expect) << c.name;
    }

    Scene scene;
    // Points at a component that lives in the scene above.
    Camera* camera = nullptr;
};

// Orthographic, size 5, from the origin along +Z: the view spans x in ±2.8125, y in ±5, z in [1, 100].
TEST_F(FrustumTest, OrthographicBoxesInsideOutsideAndStraddling) {
    camera->SetOrthographic(true);
    // A unit box reaches 0.5 either way. At x = -2.8 it spans -3.3 to -2.3 and crosses the edge at
    // -2.8125, while at -3.5 it ends at -3.0, outside. The enclosing box has no corner in the
    // view, so testing corners alone would miss it.
    const BoxCase cases[] = {
        {"centre", Bounds::FromCenterSize({0.0f, 0.0f, 10.0f}, Vec3(1.0f)), Expect::Seen},
        {"straddles the left edge", Bounds::FromCenterSize({-2.8f, 0.0f, 10.0f}, Vec3(1.0f)), Expect::Seen},
        {"past the left edge", Bounds::FromCenterSize({-3.5f, 0.0f, 10.0f}, Vec3(1.0f)), Expect::Hidden},
        {"past the top", Bounds::FromCenterSize({0.0f, 5.6f, 10.0f}, Vec3(1.0f)), Expect::Hidden},
        {"straddles the top", Bounds::FromCenterSize({0.0f, 5.4f, 10.0f}, Vec3(1.0f)), Expect::Seen},
        {"behind the camera", Bounds::FromCenterSize({0.0f, 0.0f, -3.0f}, Vec3(1.0f)), Expect::Hidden},
        {"before the near plane", Bounds::FromCenterSize({0.0f, 0.0f, 0.4f}, Vec3(1.0f)), Expect::Hidden},
        {"straddles the near plane", Bounds::FromCenterSize({0.0f, 0.0f, 1.2f}, Vec3(1.0f)), Expect::Seen},
        {"beyond the far plane", Bounds::FromCenterSize({0.0f, 0.0f, 101.0f}, Vec3(1.0f)), Expect::Hidden},
        {"encloses the whole view", Bounds::FromCenterSize({0.0f, 0.0f, 50.0f}, Vec3(500.0f)), Expect::Seen},
        {"a point inside", Bounds{{1.0f, 1.0f, 5.0f}, {1.0f, 1.0f, 5.0f}}, Expect::Seen},
    };
    Check(cases);
}

// Perspective, 60° vertical: at depth 10 the view spans y in ±5.77 and x in ±3.25.
TEST_F(FrustumTest, PerspectiveBoxesInsideOutsideAndStraddling) {
    // The projection is left at the camera's default. The half height is depth × tan 30°: about
    // 28.9 at depth 50, so y = 20 is seen, but 5.77 at depth 10, so the same height is hidden.
    const BoxCase cases[] = {
        {"centre", Bounds::FromCenterSize({0.0f, 0.0f, 10.0f}, Vec3(1.0f)), Expect::Seen},
        {"straddles the left edge", Bounds::FromCenterSize({-3.4f, 0.0f, 10.0f}, Vec3(1.0f)), Expect::Seen},
        {"past the left edge", Bounds::FromCenterSize({-4.0f, 0.0f, 10.0f}, Vec3(1.0f)), Expect::Hidden},
        {"in view far away, hidden near", Bounds::FromCenterSize({0.0f, 20.0f, 50.0f}, Vec3(1.0f)),
         Expect::Seen},
        {"above the view near by", Bounds::FromCenterSize({0.0f, 20.0f, 10.0f}, Vec3(1.0f)), Expect::Hidden},
        {"behind the camera", Bounds::FromCenterSize({0.0f, 0.0f, -10.0f}, Vec3(2.0f)), Expect::Hidden},
        {"beyond the far plane", Bounds::FromCenterSize({0.0f, 0.0f, 102.0f}, Vec3(2.0f)), Expect::Hidden},
        {"around the camera", Bounds::FromCenterSize({0.0f, 0.0f, 0.0f}, Vec3(4.0f)), Expect::Seen},
    };
    Check(cases);
}

TEST_F(FrustumTest, FollowsTheCameraPose) {
    // Looking straight down from 20 units up: the floor under the camera is seen, the sky is not.
    camera->GetTransform().SetPosition({5.0f, 20.0f, 0.0f});
    // A 90° pitch turns the forward axis from +Z to straight down.
    camera->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    for (const bool orthographic : {true, false}) {
        camera->SetOrthographic(orthographic);
        const Frustum frustum = Frustum::FromCamera(*camera);
        EXPECT_TRUE(frustum.Intersects(Bounds::FromCenterSize({5.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 2.0f})));
        EXPECT_FALSE(frustum.Intersects(Bounds::FromCenterSize({5.0f, 30.0f, 0.0f}, Vec3(2.0f))));
        // The box is 25 units to the side of the camera, whereas the perspective view is only
        // about 6.5 wide either way at depth 20.
        EXPECT_FALSE(frustum.Intersects(Bounds::FromCenterSize({-20.0f, 0.0f, 0.0f}, Vec3(2.0f))));
        EXPECT_TRUE(frustum.Contains({5.0f, 0.0f, 0.0f}));
        EXPECT_FALSE(frustum.Contains({5.0f, 21.0f, 0.0f}));
        // With unit normals, a plane equation gives a true distance, whichever projection built
        // it.
        for (const Plane& p : frustum.Planes())
            EXPECT_NEAR(glm::length(p.normal), 1.0f, 1e-5f);
    }
}

TEST_F(FrustumTest, RendererBoundsDecideVisibility) {
    // What the game's visibility query does: the renderer's world box against the camera's frustum.
    camera->SetOrthographic(true);
    SceneObject& o = scene.CreateObject("Post");
    MeshRenderer& post = o.AddComponent<MeshRenderer>();
    o.GetTransform().SetPosition({-3.5f, 0.0f, 10.0f});
    EXPECT_FALSE(Frustum::FromCamera(*camera).Intersects(post.WorldBounds()));
    // Stretched sideways it reaches into the view.
    o.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    // A mesh one unit wide at x = -3.5 ends at -3.0, short of the edge at -2.8125. Doubled in
    // width it ends at -2.5, inside the view.
    EXPECT_TRUE(Frustum::FromCamera(*camera).Intersects(post.WorldBounds()));
}

}  // namespace
