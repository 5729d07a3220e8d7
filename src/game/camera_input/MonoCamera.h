#pragma once
// The scene's camera controller: one place to reach the rendering camera and the camera rig, answers
// about the live virtual camera and the screen shape, and the player's swipe (how far the primary
// pointer has moved since it went down, and in the last frame, as fractions of the screen size,
// opposite to the finger's motion).

#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/render/Camera.h"

namespace Orrery::Source {

class MonoCamera : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoCamera, Engine::CachedBehaviour)

    MonoCamera();
    static MonoCamera& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static MonoCamera* DefaultOrNull() noexcept { return _default.Get(); }

    /// Width / height of a 9:16 portrait screen.
    static constexpr float TargetUIAspect() noexcept { return 0.5625f; }
    /// Screen width / height in pixels.
    static float CurUIAspect() noexcept;
    static Engine::Vec2 CurSwipeFrameNormalized() noexcept { return curSwipeFrameNormalized; }
    static Engine::Vec2 CurSwipeNormalized() noexcept { return curSwipeNormalized; }
    /// The frame's swipe in pixels.
    static Engine::Vec2 CurSwipeFrame() noexcept;
    /// The swipe since the press in pixels.
    static Engine::Vec2 CurSwipe() noexcept;

    /// The rig brain's live virtual camera, or nullptr.
    Engine::VirtualCamera* CurActiveVCam() const noexcept;
    /// Half the view's width in world units; needs a live virtual camera (an error without one).
    float OrthographicWidth() const;

    void Tick(float delta) override;

    Engine::Handle<Engine::Camera> cam;
    Engine::Handle<Engine::CameraBrain> cameraBrain;
    float focusFactor = 0.0f;

    Engine::Vec3 OriginCamPos() const noexcept { return originCamPos; }
    float OriginCamOrtSize() const noexcept { return originCamOrtSize; }

    /// Clears the class-wide swipe (a new scene, a new test).
    static void ResetSwipe() noexcept;

  protected:
    void Setup() override;

  private:
    void RecordOrigin();

    static inline Engine::Vec2 curSwipeFrameNormalized{0.0f};
    static inline Engine::Vec2 curSwipeNormalized{0.0f};
    static inline Engine::Vec2 prevTouchPos{0.0f};
    Engine::Vec3 originCamPos{0.0f};
    float originCamOrtSize = 0.0f;
    static inline Engine::Handle<MonoCamera> _default;
};

}  // namespace Orrery::Source
