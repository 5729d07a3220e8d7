#pragma once
// The camera brain sits on the real camera's object and drives it from the virtual cameras. Every frame
// (after the late updates) it takes the winning live virtual camera; while nothing changes the camera
// follows that one exactly: position, rotation and lens. When the winner changes, the camera blends from
// where it stands to the new one over BlendTime() seconds of scaled time, eased by the blend curve; the
// new camera's pose is read afresh each frame, so a moving target is followed. A change during a blend
// starts a new blend from where the camera stands. The first virtual camera to go live (or the first
// after a time with none) is taken at once, without a blend; with none live the camera stays where it is.

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class VirtualCamera;
class CameraRigSystem;

class CameraBrain : public Behaviour {
    ORRERY_TYPE(CameraBrain, Behaviour)

    static constexpr float DefaultBlendTime = 1.5f;

    CameraBrain();

    /// Seconds a blend takes; 0 cuts at once. Throws EngineError for a negative or non-finite value.
    float BlendTime() const noexcept { return blendTime_; }
    void SetBlendTime(float seconds);
    /// Blend weight (0 = where the blend started, 1 = the new camera) against the fraction of the blend
    /// time gone. An S-curve, flat at both ends, unless content gives another.
    const AnimationCurve& BlendCurve() const noexcept { return blendCurve_; }
    void SetBlendCurve(AnimationCurve curve) { blendCurve_ = std::move(curve); }

    /// The live virtual camera the camera follows or is blending to; nullptr before the first rig update,
    /// while none is live and while the brain is disabled.
    VirtualCamera* ActiveVirtualCamera() const noexcept { return active_.Get(); }
    /// True between a change of virtual camera and the end of its blend.
    bool IsBlending() const noexcept { return blending_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class CameraRigSystem;

    /// What the brain moves: the transform's world pose and the camera's lens.
    struct Shot {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float orthographicSize = 5.0f;
        float fieldOfView = 60.0f;
    };

    /// One frame of the rig: `winner` is the live virtual camera that should be seen (or nullptr).
    void UpdateRig(VirtualCamera* winner, float dt);
    Shot CurrentShot() const noexcept;
    void Apply(const Shot& shot, const VirtualCamera& target);

    float blendTime_ = DefaultBlendTime;
    AnimationCurve blendCurve_;
    Handle<VirtualCamera> active_;
    bool following_ = false;  // a virtual camera was active at the last rig update
    bool blending_ = false;
    double blendElapsed_ = 0.0;
    Shot blendFrom_;
};

}  // namespace Orrery::Engine
