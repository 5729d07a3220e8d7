/*
 * Moves the object's transform, and its Camera if it has one, to the pose and lens of the winning
 * virtual camera. OnEnable and OnDisable join and leave the CameraRigSystem, which calls UpdateRig
 * with the winner. UpdateRig detects a change of winner, keeps the blend's start and clock, and
 * hands the resulting Shot to Apply, which writes it out.
 */
#include "engine/camera_rig/CameraBrain.h"

#include <cmath>
#include <string>

#include "engine/anim/AnimationCurveTraits.h"
#include "engine/camera_rig/CameraRigSystem.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(CameraBrain, "Orrery.Engine.CameraBrain") {
    type.Field("blendTime", &CameraBrain::blendTime_);
    type.Field("blendCurve", &CameraBrain::blendCurve_);
}

namespace {
// Float frame times that add up to the blend time can fall short of it by rounding; this much short
// still ends the blend.
constexpr double EndSlack = 1e-6;
}  // namespace

CameraBrain::CameraBrain() : blendCurve_(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)) {}

void CameraBrain::SetBlendTime(float seconds) {
    // The negated comparison also rejects NaN, for which every ordered comparison is false.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds))
        throw EngineError("camera brain " + ToString() + ": blend time must be 0 or more seconds, not " +
                          std::to_string(seconds));
    blendTime_ = seconds;
}

void CameraBrain::OnEnable() {
    GetScene().System<CameraRigSystem>().Add(*this);
}

void CameraBrain::OnDisable() {
    if (CameraRigSystem* rig = GetScene().FindSystem<CameraRigSystem>()) rig->Remove(*this);
    // Coming back later starts afresh: the camera is taken to the winner at once.
    active_.Reset();
    following_ = false;
    blending_ = false;
}

CameraBrain::Shot CameraBrain::CurrentShot() const noexcept {
    const Transform& t = GetTransform();
    Shot shot{t.Position(), t.Rotation()};
    if (const Camera* camera = GetComponent<Camera>()) {
        shot.orthographicSize = camera->OrthographicSize();
        shot.fieldOfView = camera->FieldOfView();
    }
    return shot;
}

void CameraBrain::UpdateRig(VirtualCamera* winner, float dt) {
    if (!winner) {
        // Nothing to look through: the camera stays where it stands, mid-blend or not.
        active_.Reset();
        following_ = false;
        blending_ = false;
        return;
    }
    if (active_.Get() != winner) {
        // following_ is still false for the first winner after a start or a gap, which makes that
        // change a cut.
        const bool blend = following_ && blendTime_ > 0.0f;
        // Must be read before Apply moves the transform. In mid-blend it captures the in-between
        // pose, so the new blend starts without a jump.
        if (blend) blendFrom_ = CurrentShot();
        blending_ = blend;
        // The frame of the change adds no dt, so a blend starts at fraction 0. With a blend time
        // of 1.5 and a dt of 0.5 the fractions are 0, 1/3 and 2/3, and the fourth frame lands on
        // the target.
        blendElapsed_ = 0.0;
        active_.Reset(winner);
    } else if (blending_) {
        blendElapsed_ += dt;
    }
    following_ = true;

    const LensSettings& lens = winner->Lens();
    if (!lens.Valid()) lens.Check(*winner);
    const Transform& to = winner->GetTransform();
    const Shot target{to.Position(), to.Rotation(), lens.orthographicSize, lens.fieldOfView};
    if (blending_ && blendElapsed_ + EndSlack >= static_cast<double>(blendTime_)) blending_ = false;
    if (!blending_) {
        Apply(target, *winner);
        return;
    }
    // A blend time set to 0 in mid-blend has already ended the blend above, so this never divides
    // by zero.
    const float w = blendCurve_.Evaluate(static_cast<float>(blendElapsed_ / static_cast<double>(blendTime_)));
    const Shot& from = blendFrom_;
    Apply(Shot{Math::LerpUnclamped(from.position, target.position, w),
               glm::slerp(from.rotation, target.rotation, w),
               Math::LerpUnclamped(from.orthographicSize, target.orthographicSize, w),
               Math::LerpUnclamped(from.fieldOfView, target.fieldOfView, w)},
          *winner);
}

void CameraBrain::Apply(const Shot& shot, const VirtualCamera& target) {
    GetTransform().SetPositionAndRotation(shot.position, shot.rotation);
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    camera->SetOrthographicSize(shot.orthographicSize);
    camera->SetFieldOfView(shot.fieldOfView);
    // Clip planes are not blended: those of the new camera apply from the first frame of the
    // blend.
    camera->SetClipPlanes(target.Lens().nearClipPlane, target.Lens().farClipPlane);
}

}  // namespace Orrery::Engine
