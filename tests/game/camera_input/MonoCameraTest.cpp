/*
 * Drives the game camera component frame by frame with simulated pointer input and checks when it
 * records its origin pose and how it turns finger movement into a swipe. The fixture puts a
 * camera, a brain and the component on one object and a virtual camera on another; the tests then
 * alternate pointer calls with Frames. The swipe is static state that outlives a test, so the
 * constructor clears it first.
 */
#include "game/camera_input/MonoCamera.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/core/Log.h"
#include "game/services/ProcessorDeferredOperation.h"

using namespace Orrery::Engine;
using Orrery::Source::MonoCamera;
using Orrery::Source::ProcessorDeferredOperation;

namespace {

class MonoCameraTest : public Orrery::Testing::EngineFixture {
  protected:
    MonoCameraTest() {
        MonoCamera::ResetSwipe();
        Layer& layer = StartLayer();
        layer.Add<ProcessorDeferredOperation>();
        SceneObject& camObject = GetScene().CreateObject("Main Camera");
        camera = &camObject.AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(7.0f);
        brain = &camObject.AddComponent<CameraBrain>();
        vcamObject = &GetScene().CreateObject("Section 0 Camera");
        vcamObject->GetTransform().SetPosition({1, 10, -3});
        LensSettings lens;
        // Differs from the 7 of the real camera, so a test can tell whether the brain has copied
        // the lens. With the aspect below it gives a width of 6 × 0.5 = 3.
        lens.orthographicSize = 6.0f;
        lens.aspect = 0.5f;
        vcamObject->AddComponent<VirtualCamera>().SetLens(lens);
        controller = &camObject.AddComponent<MonoCamera>();
        // Both references are set before Bind, so the component has its camera and brain when the
        // layer takes it on.
        controller->cam = camera;
        controller->cameraBrain = brain;
        controller->Bind(layer);
    }
    void Press(Vec2 p) { platform.PointerDown(p); }
    Camera* camera;
    CameraBrain* brain;
    SceneObject* vcamObject;
    MonoCamera* controller;
};

TEST_F(MonoCameraTest, OriginIsTakenOneFrameAfterSetup) {
    EXPECT_EQ(MonoCamera::DefaultOrNull(), controller);
    Frames(1);
    EXPECT_EQ(controller->OriginCamPos(), Vec3(0.0f));
    Frames(1);
    EXPECT_EQ(controller->OriginCamPos(), Vec3(1, 10, -3));
    EXPECT_FLOAT_EQ(controller->OriginCamOrtSize(), 6.0f) << "the brain has taken the virtual camera's lens";
    EXPECT_FLOAT_EQ(controller->OrthographicWidth(), 3.0f);
    // 1080 / 1920 = 0.5625: the shape of the screen, not the 0.5 of the lens.
    EXPECT_FLOAT_EQ(MonoCamera::CurUIAspect(), 0.5625f);
    EXPECT_FLOAT_EQ(MonoCamera::TargetUIAspect(), MonoCamera::CurUIAspect());
}

TEST_F(MonoCameraTest, SwipeAccumulatesOppositeToTheFingerAndClearsOnRelease) {
    Frames(1);
    Press({540, 960});
    Frames(1);
    EXPECT_EQ(MonoCamera::CurSwipeFrameNormalized(), Vec2(0.0f)) << "the first pressed frame adds nothing";
    Frames(2);
    EXPECT_EQ(MonoCamera::CurSwipeNormalized(), Vec2(0.0f)) << "holding still adds nothing";
    // Five moves of 54 pixels make 270, a quarter of the 1080-pixel width. The frame value holds
    // just the last 54.
    for (int i = 1; i <= 5; ++i) {
        platform.PointerMove({540 + 54.0f * static_cast<float>(i), 960});
        Frames(1);
    }
    EXPECT_NEAR(MonoCamera::CurSwipeNormalized().x, -0.25f, 1e-5f);
    EXPECT_NEAR(MonoCamera::CurSwipe().x, -270.0f, 1e-2f);
    EXPECT_NEAR(MonoCamera::CurSwipeFrame().x, -54.0f, 1e-2f);
    platform.PointerUp();
    Frames(1);
    EXPECT_EQ(MonoCamera::CurSwipeNormalized(), Vec2(0.0f));
    EXPECT_EQ(MonoCamera::CurSwipeFrameNormalized(), Vec2(0.0f));
}

TEST_F(MonoCameraTest, ACornerPressCountsAsAFreshPressNextFrame) {
    Frames(1);
    Press({0, 0});
    Frames(1);
    // This move to 108 is not counted. The next 108 pixels are: 108 / 1080 = 0.1, negated.
    platform.PointerMove({108, 0});
    Frames(1);
    EXPECT_EQ(MonoCamera::CurSwipeNormalized(), Vec2(0.0f));
    platform.PointerMove({216, 0});
    Frames(1);
    EXPECT_NEAR(MonoCamera::CurSwipeNormalized().x, -0.1f, 1e-5f);
}

TEST_F(MonoCameraTest, WithoutAVirtualCameraTheSwipeFreezes) {
    Frames(1);
    Press({100, 100});
    Frames(1);
    platform.PointerMove({208, 100});
    Frames(1);
    // Deactivated while the finger is still down, so the later release does not clear the 108
    // pixels already gathered.
    vcamObject->SetActive(false);
    Frames(1);
    const Vec2 frozen = MonoCamera::CurSwipeNormalized();
    EXPECT_NE(frozen, Vec2(0.0f));
    platform.PointerUp();
    Frames(2);
    EXPECT_EQ(MonoCamera::CurSwipeNormalized(), frozen);
    EXPECT_EQ(controller->CurActiveVCam(), nullptr);
    EXPECT_THROW(controller->OrthographicWidth(), EngineError);
}

TEST_F(MonoCameraTest, AMissingVirtualCameraMakesTheOriginStepFailQuietly) {
    vcamObject->SetActive(false);
    // Three frames run past the second one, in which the origin would otherwise be taken.
    Frames(3);
    EXPECT_EQ(controller->OriginCamPos(), Vec3(0.0f));
    EXPECT_TRUE(Log::MemoryContains("no live virtual camera"));
}

}  // namespace
