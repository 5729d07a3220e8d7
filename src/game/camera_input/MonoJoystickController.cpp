/*
 * Shows a joystick under the press and turns the camera's swipe into a stick offset and a
 * direction. TickLate reads the swipe that MonoCamera gathers in its own Tick, so it relies on
 * running after it. The offset is limited to a radius in pixels, then written to the stick and
 * divided by that radius to give the direction.
 */
#include "game/camera_input/MonoJoystickController.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/LayerDefault.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoJoystickController, "Orrery.Source.MonoJoystickController") {
    type.Field("stick", &MonoJoystickController::stick);
    type.Field("view", &MonoJoystickController::view);
    type.Field("maxOffsetNormalizedByWidth", &MonoJoystickController::maxOffsetNormalizedByWidth);
}

MonoJoystickController::MonoJoystickController() {
    // The last joystick constructed becomes the default.
    _default.Reset(this);
}

SceneObject& MonoJoystickController::View() const {
    SceneObject* v = view.Get();
    if (!v) throw EngineError(ToString() + ": view is not set");
    return *v;
}

void MonoJoystickController::Setup() {
    View().SetActive(false);
}

void MonoJoystickController::HandleDisable() {
    // The graphic goes first, so disabling in the middle of a press does not leave it on screen.
    View().SetActive(false);
    CachedBehaviour::HandleDisable();
}

void MonoJoystickController::TickLate(float /*delta*/) {
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) throw EngineError(ToString() + ": there is no game layer to ask whether the game is playing");
    if (!layer->Playing()) return;

    if (Input::GetMouseButtonDown(0)) {
        View().SetActive(true);
        GetTransform().SetPosition(Vec3(Input::MousePosition(), 0.0f));
    } else if (Input::GetMouseButtonUp(0)) {
        View().SetActive(false);
        // _direction still holds the previous tick's value here, because it is recomputed only at
        // the end of this method.
        _lastDirection = _direction;
    }

    const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const float radius = maxOffsetNormalizedByWidth * screen.x;
    // The camera's swipe points against the finger's motion.
    Vec2 offset = -MonoCamera::CurSwipeNormalized() * screen;
    const float length = glm::length(offset);
    // Shortens the offset without turning it: on a 1000 pixel wide screen with fraction 0.1 the
    // radius is 100, so (300, 400) of length 500 becomes (60, 80) and the direction (0.6, 0.8).
    if (length > radius) offset *= radius / length;
    Image* s = stick.Get();
    if (!s) throw EngineError(ToString() + ": stick is not set");
    s->GetTransform().SetLocalPosition(Vec3(offset, 0.0f));
    // Without a radius there is no direction to give (and no division by zero).
    _direction = radius > 0.0f ? offset / radius : Vec2(0.0f);
}

}  // namespace Orrery::Source
