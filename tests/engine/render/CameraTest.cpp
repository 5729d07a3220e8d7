/*
 * Checks how a camera converts between world, viewport and screen space, and how it handles its
 * aspect, lens limits, authored fields and the choice of main camera. The fixture adds cameras to
 * one scene, while the screen size is global state that a camera reads through its aspect, so
 * tests set the size before they convert. Expected positions are worked out by hand from the
 * default lens: orthographic size 5, field of view 60, near plane 0.3 and far plane 1000. Other
 * tests compare two routes to the same point, such as a ray against a direct conversion.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/RecordingReadContext.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Orrery::Engine;

// Tangent of half the default 60 degree field of view. The perspective view's half height at depth
// d is d * Tan30, about 5.77 at depth 10.
constexpr float Tan30 = 0.57735026f;

// Compares each component by itself. `what` names the case, since most calls sit in loops where
// the source line alone would not tell which pass failed.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The screen size outlives a test, so it is reset on both sides: no test inherits a size or leaves
// one behind.
class CameraTest : public ::testing::Test {
  protected:
    CameraTest() { Screen::Reset(); }
    ~CameraTest() override { Screen::Reset(); }

    // Each call adds another object to the same scene, so cameras from earlier loop passes stay
    // alive. That does no harm to the conversions, which go through the returned reference and not
    // through Camera::Main(). With the default angles the camera looks along +Z.
    Camera& MakeCamera(bool orthographic, Vec3 position = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
        SceneObject& o = scene.CreateObject("Camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        Camera& c = o.AddComponent<Camera>();
        c.SetOrthographic(orthographic);
        return c;
    }

    static void SetScreen(int width, int height) {
        Screen::State().width = width;
        Screen::State().height = height;
    }

    Scene scene;
};

struct ScreenSize {
    int width, height;
};
// Portrait and landscape sizes. 1080x1920 and 720x1280 share the aspect 0.5625 but differ in pixel
// count, which separates the use of the aspect from the use of the pixel size.
constexpr ScreenSize ScreenSizes[] = {{1080, 1920}, {1920, 1080}, {800, 600}, {720, 1280}};

TEST_F(CameraTest, ScreenAndWorldRoundTripForBothProjections) {
    for (const bool orthographic : {true, false}) {
        // Rotated about all three axes and moved off the origin, so a swapped or dropped axis
        // cannot cancel out.
        Camera& camera = MakeCamera(orthographic, {1.0f, 12.0f, -7.0f}, {55.0f, 30.0f, 10.0f});
        for (const ScreenSize s : ScreenSizes) {
            SetScreen(s.width, s.height);
            const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
            for (const Vec3 screen :
                 {Vec3(0.0f, 0.0f, 10.0f), Vec3(w, h, 10.0f), Vec3(w * 0.5f, h * 0.5f, 3.0f),
                  Vec3(123.0f, 456.0f, 25.0f), Vec3(w, 0.0f, 0.5f)}) {
                const std::string what = std::string(orthographic ? "orthographic " : "perspective ") +
                                         std::to_string(s.width) + "x" + std::to_string(s.height) + " at (" +
                                         std::to_string(screen.x) + ", " + std::to_string(screen.y) + ")";
                const Vec3 world = camera.ScreenToWorldPoint(screen);
                // The round trip is compared in pixels for x and y. It would also pass if both
                // conversions shared one mistake, so the depth is then measured separately from
                // the camera's pose.
                ExpectNear(camera.WorldToScreenPoint(world), screen, 2e-3f, what);
                // The third coordinate is the distance along the camera's forward axis.
                EXPECT_NEAR(
                    glm::dot(world - camera.GetTransform().Position(), camera.GetTransform().Forward()),
                    screen.z, 1e-4f)
                    << what;
            }
        }
    }
}

TEST_F(CameraTest, ScreenCornersLieOnTheViewEdges) {
    // Looking along +Z from the origin, so world x and y are the view's own axes.
    struct Case {
        ScreenSize size;
        bool orthographic;
        float depth;
        Vec2 halfExtents;  // of the view at that depth
    };
    // The vertical extent is fixed by the lens and the horizontal one follows from the aspect. For
    // 1080x1920 the orthographic half size is 5 by 2.8125 at any depth, while the perspective one
    // at depth 10 is about 5.77 high and 3.25 wide.
    const Case cases[] = {
        {{1080, 1920}, true, 10.0f, {5.0f * 0.5625f, 5.0f}},
        {{1920, 1080}, true, 2.0f, {5.0f * 1920.0f / 1080.0f, 5.0f}},
        {{1080, 1920}, false, 10.0f, {10.0f * Tan30 * 0.5625f, 10.0f * Tan30}},
        {{1920, 1080}, false, 4.0f, {4.0f * Tan30 * 1920.0f / 1080.0f, 4.0f * Tan30}},
    };
    for (const Case& c : cases) {
        SetScreen(c.size.width, c.size.height);
        Camera& camera = MakeCamera(c.orthographic);
        const float w = static_cast<float>(c.size.width), h = static_cast<float>(c.size.height);
        const std::string what = std::to_string(c.size.width) + "x" + std::to_string(c.size.height) +
                                 (c.orthographic ? " orthographic" : " perspective");
        // Screen (0, 0) is the bottom left corner, so it maps to the negative extents on both
        // axes.
        ExpectNear(camera.ScreenToWorldPoint({0.0f, 0.0f, c.depth}), {-c.halfExtents, c.depth}, 1e-4f, what);
        ExpectNear(camera.ScreenToWorldPoint({w, h, c.depth}), {c.halfExtents, c.depth}, 1e-4f, what);
        ExpectNear(camera.ScreenToWorldPoint({w * 0.5f, h * 0.5f, c.depth}), {0.0f, 0.0f, c.depth}, 1e-5f,
                   what);
        // The bottom right corner has mixed signs, which catches a flipped or swapped axis that
        // the two diagonal corners could miss.
        ExpectNear(camera.ScreenToWorldPoint({w, 0.0f, c.depth}),
                   {c.halfExtents.x, -c.halfExtents.y, c.depth}, 1e-4f, what);
    }
}

TEST_F(CameraTest, DepthZeroGivesThePointOnTheCameraPlane) {
    SetScreen(1080, 1920);
    Camera& ortho = MakeCamera(true, {3.0f, 4.0f, 5.0f});
    // The orthographic view keeps its size at depth 0: x is 3 + 2.8125 and y is 4 + 5.
    ExpectNear(ortho.ScreenToWorldPoint({1080.0f, 1920.0f, 0.0f}), {3.0f + 5.0f * 0.5625f, 9.0f, 5.0f}, 1e-4f,
               "orthographic");
    Camera& perspective = MakeCamera(false, {3.0f, 4.0f, 5.0f});
    // The perspective view shrinks to a single point at depth 0, so even a corner pixel gives the
    // camera's own position.
    ExpectNear(perspective.ScreenToWorldPoint({1080.0f, 1920.0f, 0.0f}), {3.0f, 4.0f, 5.0f}, 1e-5f,
               "perspective");
    // A point on the camera's plane does not blow up to infinity or NaN.
    const Vec3 s = perspective.WorldToScreenPoint({4.0f, 4.0f, 5.0f});
    // The point lies one unit to the camera's right at depth 0, where a plain perspective divide
    // would be a division by zero.
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y)) << s.x << ", " << s.y;
}

TEST_F(CameraTest, RaysThroughScreenCorners) {
    for (const ScreenSize size : {ScreenSize{1080, 1920}, ScreenSize{1920, 1080}}) {
        SetScreen(size.width, size.height);
        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        for (const bool orthographic : {true, false}) {
            Camera& camera = MakeCamera(orthographic, {0.0f, 20.0f, -4.0f}, {70.0f, 0.0f, 0.0f});
            const Transform& t = camera.GetTransform();
            for (const Vec2 corner : {Vec2(0.0f, 0.0f), Vec2(w, 0.0f), Vec2(0.0f, h), Vec2(w, h)}) {
                const std::string what = std::string(orthographic ? "orthographic" : "perspective") +
                                         " corner (" + std::to_string(corner.x) + ", " +
                                         std::to_string(corner.y) + ")";
                const Ray ray = camera.ScreenPointToRay(corner);
                EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << what;
                // Rays start on the near plane, not at the camera's position, in both projections.
                ExpectNear(ray.origin, camera.ScreenToWorldPoint({corner, camera.NearClipPlane()}), 1e-4f,
                           what);
                if (orthographic) ExpectNear(ray.direction, t.Forward(), 1e-5f, what);
                // Followed to a depth of 30 the ray meets the screen point at that depth.
                const float along = glm::dot(ray.direction, t.Forward());
                // The ray already starts at depth 0.3, so 29.7 of depth remain. Dividing by the
                // cosine to the forward axis turns depth into length along the slanted ray: in a
                // 1920x1080 perspective corner the cosine is about 0.647 and the length about
                // 45.9. For orthographic rays the cosine is 1.
                const Vec3 far = ray.GetPoint((30.0f - camera.NearClipPlane()) / along);
                ExpectNear(far, camera.ScreenToWorldPoint({corner, 30.0f}), 1e-3f, what);
            }
        }
    }
}

TEST_F(CameraTest, MatricesAgreeWithThePointConversions) {
    SetScreen(1080, 1920);
    for (const bool orthographic : {true, false}) {
        Camera& camera = MakeCamera(orthographic, {2.0f, 9.0f, -3.0f}, {40.0f, 20.0f, 0.0f});
        // Viewport x and y run from 0 to 1, and z is a depth in world units. Depths 0.3 and 1000
        // are the default clip planes; the exact float comparisons below work because they test
        // against the same literals.
        for (const Vec3 viewport :
             {Vec3(0.25f, 0.75f, 5.0f), Vec3(1.0f, 0.0f, 0.3f), Vec3(0.5f, 0.5f, 1000.0f)}) {
            const Vec4 clip =
                camera.ViewProjectionMatrix() * Vec4(camera.ViewportToWorldPoint(viewport), 1.0f);
            const Vec3 ndc = Vec3(clip) / clip.w;
            const std::string what = orthographic ? "orthographic" : "perspective";
            // Maps 0..1 to -1..1, so viewport (0.25, 0.75) has to land at (-0.5, 0.5) after the
            // divide by w.
            EXPECT_NEAR(ndc.x, viewport.x * 2.0f - 1.0f, 1e-4f) << what;
            EXPECT_NEAR(ndc.y, viewport.y * 2.0f - 1.0f, 1e-4f) << what;
            // Depth runs from -1 at the near plane to 1 at the far plane.
            if (viewport.z == 0.3f) {
                EXPECT_NEAR(ndc.z, -1.0f, 1e-3f) << what;
            }
            if (viewport.z == 1000.0f) {
                EXPECT_NEAR(ndc.z, 1.0f, 1e-3f) << what;
            }
        }
        // The view matrix puts what the camera looks at on its +Z axis.
        const Vec3 ahead = camera.GetTransform().Position() + camera.GetTransform().Forward() * 7.0f;
        ExpectNear(Vec3(camera.ViewMatrix() * Vec4(ahead, 1.0f)), {0.0f, 0.0f, 7.0f}, 1e-4f, "view");
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilSet) {
    Camera& camera = MakeCamera(true);
    // The camera exists before the size changes, so the aspect has to be worked out when asked
    // for, not fixed at creation.
    SetScreen(1080, 1920);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    SetScreen(1920, 1080);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1920.0f / 1080.0f);
    // An explicit aspect survives later screen changes until ResetAspect() ties it to the screen
    // again.
    camera.SetAspect(2.0f);
    SetScreen(1080, 1920);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    // 0 / 0 would be NaN, so the aspect falls back to 1. The conversion has to stay finite too, as
    // it maps pixels through the same empty screen.
    SetScreen(0, 0);  // a window minimised to nothing
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
    EXPECT_TRUE(std::isfinite(camera.ScreenToWorldPoint({10.0f, 10.0f, 1.0f}).x));
}

TEST_F(CameraTest, LensSettersRejectImpossibleValuesAndNameTheCamera) {
    Camera& camera = MakeCamera(false);
    camera.Owner().SetName("Game Camera");
    // Passes only if the setter throws an EngineError whose message holds the owner's name, so an
    // error can be traced to its object. An exception of another type is not caught here and fails
    // the test.
    const auto rejects = [&](auto set, const char* what) {
        try {
            set();
            ADD_FAILURE() << what << " accepted";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("Game Camera"), std::string::npos) << e.what();
        }
    };
    rejects([&] { camera.SetOrthographicSize(0.0f); }, "orthographic size 0");
    // NaN needs its own case: comparisons with it are false, so a plain `size <= 0` check would
    // let it through.
    rejects([&] { camera.SetOrthographicSize(std::nanf("")); }, "orthographic size NaN");
    rejects([&] { camera.SetFieldOfView(180.0f); }, "field of view 180");
    rejects([&] { camera.SetNearClipPlane(0.0f); }, "near 0");
    // The clip planes are checked against each other's current value: 2000 is past the far plane
    // at 1000, and 0.1 is in front of the near plane at 0.3.
    rejects([&] { camera.SetNearClipPlane(2000.0f); }, "near beyond far");
    rejects([&] { camera.SetFarClipPlane(0.1f); }, "far before near");
    rejects([&] { camera.SetAspect(-1.0f); }, "negative aspect");
    // A rejected value leaves the lens as it was, so the defaults are still in place after all the
    // failed calls.
    EXPECT_EQ(camera.OrthographicSize(), 5.0f);
    EXPECT_EQ(camera.FieldOfView(), 60.0f);
    EXPECT_EQ(camera.NearClipPlane(), 0.3f);
    EXPECT_EQ(camera.FarClipPlane(), 1000.0f);
}

TEST_F(CameraTest, MainIsTheLiveCameraTaggedMainCameraOrTheFirstLiveOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera(false);
    Camera& second = MakeCamera(false);
    // With no tag set, the camera created first wins.
    EXPECT_EQ(Camera::Main(), &first);
    second.Owner().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &second);
    // A disabled camera is not live, so its tag no longer counts and the untagged one takes over.
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    second.SetEnabled(true);
    // Deactivating the owner takes a camera out just as disabling the component does, and
    // AllCameras() drops it as well.
    first.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
    // `second` must not be used after this. The other camera's owner is still inactive, so no live
    // camera is left until it is activated again.
    scene.DestroyImmediate(second.Owner());
    EXPECT_EQ(Camera::Main(), nullptr);
    first.Owner().SetActive(true);
    EXPECT_EQ(Camera::Main(), &first);
}

TEST_F(CameraTest, ReadsItsAuthoredFields) {
    Orrery::Testing::RecordingReadContext ctx;
    Camera& camera = MakeCamera(false);
    // The authored values differ from the defaults wherever this file shows a default, so a field
    // that was skipped would show up in the checks below.
    Detail::ReadFields(Camera::StaticType(), &camera, nlohmann::json::parse(R"({
        "orthographic": true, "orthographicSize": 8, "fieldOfView": 40, "nearClipPlane": 0.1,
        "farClipPlane": 50, "aspect": 1.5, "clearFlags": "SolidColor", "backgroundColor": "#102030",
        "cullingMask": 6, "depth": -1, "enabled": false})"),
                       ctx);
    // Problems met while reading are collected in the context, so this has to be empty before the
    // values mean much; the message prints what was collected.
    EXPECT_TRUE(ctx.Errors().empty()) << testing::PrintToString(ctx.Errors());
    EXPECT_TRUE(camera.Orthographic());
    EXPECT_EQ(camera.OrthographicSize(), 8.0f);
    EXPECT_EQ(camera.FieldOfView(), 40.0f);
    EXPECT_EQ(camera.NearClipPlane(), 0.1f);
    EXPECT_EQ(camera.FarClipPlane(), 50.0f);
    // An authored aspect acts like SetAspect(): it is returned whatever the screen size is.
    EXPECT_EQ(camera.Aspect(), 1.5f);
    EXPECT_EQ(camera.ClearFlags(), CameraClear::SolidColor);
    // The last hex pair is blue: 0x30 is 48, and 48 / 255 is about 0.188.
    EXPECT_NEAR(camera.BackgroundColor().b, 0x30 / 255.0f, 1e-6f);
    EXPECT_EQ(camera.CullingMask(), 6u);
    EXPECT_EQ(camera.Depth(), -1.0f);
}

}  // namespace
