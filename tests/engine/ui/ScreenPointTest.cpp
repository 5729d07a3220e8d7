/*
 * Checks how screen pixels are mapped to points on UI rectangles, for overlay, camera and
 * world-space canvases. Each test sets up a screen, canvases and cameras, sends known pixels
 * through the utility with the camera that the canvas uses for events, and compares the local
 * points with values worked out from the scale. The screen size and insets are set and a frame run
 * before canvases are made. Rectangles that give no point, seen edge-on or lying behind the
 * camera, are covered too.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

using namespace Orrery::Engine;

namespace {

class ScreenPointTest : public Orrery::Testing::UiFixture {
  protected:
    Camera& MakeCamera(bool orthographic) {
        SceneObject& o = GetScene().CreateObject("Camera");
        // Off the origin and turned by 20 degrees, so a mapping that ignored the camera's position
        // or rotation would miss the expected points.
        o.GetTransform().SetPosition(Vec3(3.0f, -2.0f, -10.0f));
        o.GetTransform().SetEulerAngles(Vec3(0.0f, 20.0f, 0.0f));
        Camera& camera = o.AddComponent<Camera>();
        camera.SetOrthographic(orthographic);
        return camera;
    }

    /// A root canvas of each screen kind: an overlay, one before a perspective camera, one 7 units
    /// before an orthographic camera.
    std::array<Canvas*, 3> ScreenCanvases() {
        // The order of the result matters: callers pick the overlay by index 0 and the
        // orthographic canvas by index 2.
        Canvas& overlay = RootCanvas("Overlay");
        Canvas& perspective = RootCanvas("Perspective");
        perspective.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        perspective.SetWorldCamera(&MakeCamera(false));
        Canvas& orthographic = RootCanvas("Orthographic");
        orthographic.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        orthographic.SetPlaneDistance(7.0f);
        orthographic.SetWorldCamera(&MakeCamera(true));
        return {&overlay, &perspective, &orthographic};
    }

    static Vec2 Local(const RectTransform& rect, Vec2 screen, const Camera* camera) {
        // The start value lies far outside any canvas, so after a failed call the caller's
        // comparison fails as well. The check inside is non-fatal because a fatal one cannot be
        // used in a function that returns a value.
        Vec2 local(-1.0e9f);
        EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, local));
        return local;
    }
};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST_F(ScreenPointTest, OverlayAndCameraCanvasesMapTheScreenOntoTheirRectangle) {
    platform.SetScreenSize(1440, 2560);
    Frames(1);
    // Matching the width: scale 4/3, so every canvas is 1080 × 1920 units.
    const auto canvases = ScreenCanvases();
    const Canvas& overlay = *canvases[0];
    const Canvas& orthographic = *canvases[2];

    // Local points count from the canvas's centre in units of 4/3 pixel: (360, 2000) is (-360,
    // 720) pixels from the middle, which is (-270, 540) units.
    const struct {
        Vec2 screen;
        Vec2 local;
    } points[] = {{{720, 1280}, {0, 0}},
                  {{0, 0}, {-540, -960}},
                  {{1440, 2560}, {540, 960}},
                  {{360, 2000}, {-270, 540}}};
    for (const Canvas* canvas : canvases) {
        SCOPED_TRACE(canvas->Owner().Name());
        const RectTransform& rect = canvas->GetRectTransform();
        for (const auto& p : points)
            ExpectNear(Local(rect, p.screen, canvas->EventCamera()), p.local, 0.05f, "local point");
    }
    // No camera means that the screen point is used directly.
    EXPECT_EQ(overlay.EventCamera(), nullptr);

    // A camera canvas follows its camera in the layout pass.
    Transform& eye = orthographic.WorldCamera()->GetTransform();
    // Only the position changes, the rotation stays; after the next frame the canvas must again be
    // centred 7 units along the view direction, and its lower left corner still match pixel (0,
    // 0).
    eye.SetPosition(Vec3(50.0f, 0.0f, 0.0f));
    Frames(1);
    const Vec3 centre = orthographic.GetRectTransform().Position();
    EXPECT_NEAR(glm::distance(centre, eye.Position() + eye.Forward() * 7.0f), 0.0f, 1e-3f);
    ExpectNear(Local(orthographic.GetRectTransform(), {0, 0}, orthographic.EventCamera()), {-540, -960},
               0.05f, "after the camera moved");
}

TEST_F(ScreenPointTest, ScreenCanvasesSpanTheSafeAreaOfAScreenWithInsets) {
    // A notch of 160 pixels above and a home indicator of 80 below: the safe area is 1440 × 2320, so
    // matching the width (scale 4/3) every canvas is 1080 × 1740 units over it.
    platform.SetScreenSize(1440, 2560);
    platform.SetInsets({.left = 0, .top = 160, .right = 0, .bottom = 80});
    Frames(1);

    // The safe area runs from y 80 to 2400 with its middle at 1240, which becomes local 0. Pixel
    // (720, 0) lies below it, yet still gives a point: -1240 × 3/4 = -930, beyond the rectangle's
    // edge at -870.
    const struct {
        Vec2 screen;
        Vec2 local;
    } points[] = {
        {{720, 1240}, {0, 0}}, {{0, 80}, {-540, -870}}, {{1440, 2400}, {540, 870}}, {{720, 0}, {0, -930}}};
    for (const Canvas* canvas : ScreenCanvases()) {
        SCOPED_TRACE(canvas->Owner().Name());
        const RectTransform& rect = canvas->GetRectTransform();
        EXPECT_NEAR(rect.Rect().height, 1740.0f, 0.01f);
        for (const auto& p : points)
            ExpectNear(Local(rect, p.screen, canvas->EventCamera()), p.local, 0.05f, "local point");
    }
}

TEST_F(ScreenPointTest, WorldSpaceCanvasesAreSeenThroughTheirCamera) {
    SceneObject& eyeObject = GetScene().CreateObject("Eye");
    eyeObject.GetTransform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    Camera& camera = eyeObject.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);  // 1920 pixels over 10 units: 192 pixels per unit

    Canvas& world = RootCanvas("World");
    world.SetRenderMode(CanvasRenderMode::WorldSpace);
    RectTransform& rect = world.GetRectTransform();
    rect.SetSizeDelta(Vec2(4.0f, 2.0f));
    rect.SetPosition(Vec3(1.0f, 0.0f, 0.0f));
    // At scale 1 a canvas unit is a world unit, so the rectangle spans x -1 to 3 and y -1 to 1.
    rect.SetLocalScale(Vec3(1.0f));
    EXPECT_EQ(world.EventCamera(), &camera) << "the main camera stands in for a missing world camera";

    // The rectangle's centre is at world x 1, which is 192 pixels right of the screen's middle.
    // The screen's middle is therefore local x -1, and 96 pixels up is half a unit.
    ExpectNear(Local(rect, {540 + 192, 960}, &camera), {0, 0}, 1e-3f, "centre");
    ExpectNear(Local(rect, {540, 960 + 96}, &camera), {-1, 0.5f}, 1e-3f, "off centre");
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {540, 960}, &camera));
    // 384 pixels to the left is world x -2, local -3, outside the half width of 2.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {540 - 2 * 192, 960}, &camera));
}

TEST_F(ScreenPointTest, TiltedAndEdgeOnRectangles) {
    Canvas& canvas = RootCanvas();
    RectTransform& tilted = Node("Tilted", &canvas.GetRectTransform());
    // The cosine of 60 degrees is 0.5, so 50 pixels up the screen cover 100 units of the
    // rectangle.
    tilted.SetLocalEulerAngles(Vec3(60.0f, 0.0f, 0.0f));
    // Tilted by 60 degrees about x: a step up the screen is twice as long on the rectangle.
    ExpectNear(Local(tilted, {540, 960 + 50}, nullptr), {0, 100}, 1e-2f, "tilted");

    RectTransform& edgeOn = Node("EdgeOn", &canvas.GetRectTransform());
    edgeOn.SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    // A rectangle turned by 90 degrees is parallel to the line of sight, so there is no single
    // point to return. The output must then keep what the caller put in it.
    Vec2 untouched(7.0f);
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(edgeOn, {540, 960}, nullptr, untouched));
    EXPECT_EQ(untouched, Vec2(7.0f));

    // Behind the camera: no point.
    SceneObject& eyeObject = GetScene().CreateObject("Eye");
    // The camera stands at z 10 and looks towards larger z, while the rectangle's centre is at z 0
    // behind it. The line through the pixel meets the plane only backwards, which must not count
    // as a hit.
    eyeObject.GetTransform().SetPosition(Vec3(540.0f, 960.0f, 10.0f));
    Camera& camera = eyeObject.AddComponent<Camera>();
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(tilted, {540, 960}, &camera, untouched));
}

}  // namespace
