/*
 * Tracks the pointer's swipe and answers questions about the live virtual camera. Tick stores the
 * swipe as fractions of the screen in class-wide state, and the static getters scale it to pixels
 * with the current screen size. Setup queues RecordOrigin, which later stores the starting camera
 * position and size.
 */
#include "game/camera_input/MonoCamera.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "game/services/ProcessorDeferredOperation.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoCamera, "Orrery.Source.MonoCamera") {
    type.Field("cam", &MonoCamera::cam);
    type.Field("cameraBrain", &MonoCamera::cameraBrain);
    type.Field("focusFactor", &MonoCamera::focusFactor);
}

MonoCamera::MonoCamera() {
    // The latest constructed instance becomes the default, replacing an earlier one.
    _default.Reset(this);
}

float MonoCamera::CurUIAspect() noexcept {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vec2 MonoCamera::CurSwipeFrame() noexcept {
    return curSwipeFrameNormalized *
           Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

Vec2 MonoCamera::CurSwipe() noexcept {
    return curSwipeNormalized *
           Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

void MonoCamera::ResetSwipe() noexcept {
    curSwipeFrameNormalized = Vec2(0.0f);
    curSwipeNormalized = Vec2(0.0f);
    prevTouchPos = Vec2(0.0f);
}

VirtualCamera* MonoCamera::CurActiveVCam() const noexcept {
    const CameraBrain* brain = cameraBrain.Get();
    return brain ? brain->ActiveVirtualCamera() : nullptr;
}

float MonoCamera::OrthographicWidth() const {
    const VirtualCamera* vcam = CurActiveVCam();
    if (!vcam) throw EngineError(ToString() + ": OrthographicWidth needs a live virtual camera");
    // The orthographic size is half the view's height, so size 5 at aspect 0.5625 gives a half
    // width of 2.8125.
    return vcam->Lens().orthographicSize * vcam->Lens().Aspect();
}

void MonoCamera::Setup() {
    ProcessorDeferredOperation* deferred = ProcessorDeferredOperation::DefaultOrNull();
    if (!deferred) throw EngineError(ToString() + ": the deferred-operation service does not exist");
    // RecordOrigin throws without a live virtual camera, so it goes through the deferred service
    // instead of running during setup.
    deferred->Add(Action::Member<&MonoCamera::RecordOrigin>(this), true, 1);
}

void MonoCamera::RecordOrigin() {
    VirtualCamera* vcam = CurActiveVCam();
    if (!vcam) throw EngineError(ToString() + ": no live virtual camera to take the origin from");
    originCamPos = vcam->GetTransform().Position();
    Camera* c = cam.Get();
    if (!c) throw EngineError(ToString() + ": no camera");
    originCamOrtSize = c->OrthographicSize();
}

void MonoCamera::Tick(float /*delta*/) {
    if (!CurActiveVCam()) return;
    if (Input::GetMouseButton(0)) {
        const Vec2 pos = Input::MousePosition() /
                         Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        // Previous minus current, so a finger moving right from 0.4 to 0.5 gives -0.1.
        const Vec2 d = prevTouchPos - pos;
        // Zero means there is no earlier position in this press: the first held frame only records
        // where the pointer is, so the swipe does not jump from the screen corner.
        if (prevTouchPos != Vec2(0.0f)) {
            curSwipeFrameNormalized = d;
            curSwipeNormalized += d;
        }
        prevTouchPos = pos;
    } else {
        ResetSwipe();
    }
}

}  // namespace Orrery::Source
