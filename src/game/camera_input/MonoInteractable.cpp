/*
 * Lets the pointer drag, turn and click an object, on a canvas or in the world. HandleEnable picks
 * the mode and caches the components; OnBeginDrag records where the body and pointer were, and the
 * pointer handlers otherwise only set state and raise events. The motion itself happens in
 * TickDrag, which reads the pointer afresh each tick and works out the target from the recorded
 * grab. Pointer handlers and ticks share isDrag and interactable, and both must be true for the
 * object to move.
 */
#include "game/camera_input/MonoInteractable.h"

#include <cmath>
#include <exception>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/Layer.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/camera_input/MonoCamera.h"
#include "game/services/ProcessorDebug.h"
#include "game/util/MathHelper.h"
#include "game/util/UIHelper.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoInteractable, "Orrery.Source.MonoInteractable") {
    type.Field("limitSpeed", &MonoInteractable::limitSpeed);
    type.Field("rotating", &MonoInteractable::rotating);
    type.Field("physicsMove", &MonoInteractable::physicsMove);
    type.Field("speed", &MonoInteractable::speed);
}

namespace {
Vec2 XY(Vec3 v) noexcept {
    return Vec2(v.x, v.y);
}
}  // namespace

void MonoInteractable::SetInteractable(bool value) {
    interactable = value;
    if (Collider2D* c = collider.Get()) c->SetEnabled(value);
    // Cleared for true as well as false, so enabling again in the middle of a press does not
    // resume the old drag.
    isDrag = false;
}

void MonoInteractable::HandleEnable() {
    ProcessorDebug::Log(this, "Enabled");
    const Transform& t = GetTransform();
    // Taking the current pose as the baseline keeps a move made while disabled from being reported
    // as a change on the first tick.
    prevBodyPos = XY(t.LocalPosition());
    prevAngle = t.Rotation().z;
    canvas = Owner().GetComponentInParent<Canvas>();
    // Stored apart from the handle, so a canvas that disappears later leads to an error in
    // RequireCanvas and not to a silent switch to world coordinates.
    uiMode = canvas.Get() != nullptr;
    collider = GetComponent<Collider2D>();
    rigidbody2D = GetComponent<Engine::Rigidbody2D>();
    // Null for an object with a plain transform; that matters only in UI mode, where RequireRect
    // reports it.
    rect = dynamic_cast<RectTransform*>(&GetTransform());
    // Called last, so the baselines and cached handles are already set when the base class enables
    // the behaviour.
    CachedBehaviour::HandleEnable();
}

void MonoInteractable::HandleDisable() {
    ProcessorDebug::Log(this, "Disabled");
    CachedBehaviour::HandleDisable();
}

// ---- where things are ---------------------------------------------------------------------------

const Canvas& MonoInteractable::RequireCanvas() const {
    const Canvas* c = canvas.Get();
    if (!c) throw EngineError(ToString() + ": the canvas found at enable is gone");
    return *c;
}

RectTransform& MonoInteractable::RequireRect() const {
    RectTransform* r = rect.Get();
    if (!r) throw EngineError(ToString() + ": an interactable under a canvas needs a rect transform");
    return *r;
}

Vec2 MonoInteractable::PointerInWorld() const {
    const MonoCamera* controller = MonoCamera::DefaultOrNull();
    const Camera* cam = controller ? controller->cam.Get() : nullptr;
    if (!cam) throw EngineError(ToString() + ": there is no game camera to see the pointer through");
    return XY(cam->ScreenToWorldPoint(Vec3(Input::MousePosition(), 0.0f)));
}

Vec2 MonoInteractable::GameCameraPosition() const {
    const MonoCamera* controller = MonoCamera::DefaultOrNull();
    const Camera* cam = controller ? controller->cam.Get() : nullptr;
    if (!cam) throw EngineError(ToString() + ": there is no game camera");
    return XY(cam->GetTransform().Position());
}

// ---- pointer events -----------------------------------------------------------------------------

void MonoInteractable::OnBeginDrag(const PointerEventData& /*data*/) {
    if (uiMode) {
        // Body and pointer are recorded in the same space, so their difference is the grab offset:
        // body x 10 and pointer x 12 put the target at 13 once the pointer reaches 15.
        startBodyPos = XY(RequireRect().Position());
        startDragMousePos = UIHelper::GetScreenSpaceOverlayMousePosition(RequireCanvas());
    } else {
        const Transform& t = GetTransform();
        startBodyPos = XY(t.Position());
        startDragMousePos = PointerInWorld();
        // The angle at the body's centre between the pointer and the up axis. TickDrag measures it
        // with the same argument order, so the two values can be subtracted.
        startAngleDiff =
            MathHelper::SignedAngle2D(startBodyPos, startDragMousePos, startBodyPos + XY(t.Up()));
    }
    // A speed limit of exactly 0 on a mover means it never moves: such a drag does not start.
    if (!(limitSpeed && speed == 0.0f && !rotating)) isDrag = true;
    onDragStart.Invoke();
}

void MonoInteractable::OnDrag(const PointerEventData& /*data*/) {}

void MonoInteractable::OnEndDrag(const PointerEventData& /*data*/) {
    isDrag = false;
    onDragEnd.Invoke();
}

void MonoInteractable::OnPointerClick(const PointerEventData& /*data*/) {}

void MonoInteractable::OnPointerDown(const PointerEventData& /*data*/) {
    cameraPosOnPointerDown = GameCameraPosition();
}

// The camera test compares world x at press and release: a shift from 2.00 to 2.05 still clicks,
// one from 2.00 to 2.15 does not. In UI mode the outcome also depends on isDrag still being set,
// so an OnEndDrag delivered before this call would let the release count as a click.
void MonoInteractable::OnPointerUp(const PointerEventData& /*data*/) {
    // Only sideways scrolling of the game camera between press and release voids a click.
    if (interactable && std::abs(cameraPosOnPointerDown.x - GameCameraPosition().x) < 0.1f) {
        // A release that ends a drag on a canvas is not a click.
        if (!uiMode || !isDrag) onClick.Invoke();
        return;
    }
    ProcessorDebug::Log(this, "Is not interactable!");
}

// ---- ticks --------------------------------------------------------------------------------------

void MonoInteractable::Tick(float delta) {
    // An exception must not leave the tick. Removing the behaviour from the layer's engine keeps a
    // lasting fault, such as a lost camera, from being logged again every frame.
    try {
        TickDrag(delta);
    } catch (const std::exception& e) {
        ProcessorDebug::LogError(this, e.what());
        if (Layer* layer = GetLayer()) layer->Engine().Remove(*this);
    }
}

void MonoInteractable::TickDrag(float delta) {
    Transform& t = GetTransform();
    // The change flags are updated before the early return, so they also work for objects that are
    // not being dragged. They compare local positions, so moving only the parent does not count,
    // and a move made further down shows up on the next tick.
    const Vec2 p = XY(t.LocalPosition());
    const float z = t.Rotation().z;
    // Rotation is compared exactly, while position allows a small tolerance.
    rotationChanged = z != prevAngle;
    prevAngle = z;
    positionChanged = !Math::Approximately(p, prevBodyPos);
    prevBodyPos = p;

    if (!isDrag || !interactable) return;

    if (uiMode) {
        const Canvas& c = RequireCanvas();
        RectTransform& r = RequireRect();
        const Vec2 m = UIHelper::GetScreenSpaceOverlayMousePosition(c);
        const Vec3 position = r.Position();
        const Vec2 b = XY(position);
        // The point that keeps the grab offset, and the way to it.
        const Vec2 target = startBodyPos + (m - startDragMousePos);
        Vec2 next = target;
        if (limitSpeed) {
            const Vec2 d = target - b;
            // The step length is speed times frame time: speed 5 over 0.02 s moves 0.1 units along
            // the way to the target.
            const Vec2 s = Math::Normalized(d) * delta * speed;
            // The cap is the way to the pointer itself, not to the target: a step that would pass the
            // pointer lands on it.
            const Vec2 pointer = UIHelper::GetScreenSpaceOverlayMousePosition(c);
            next = glm::length(s) > glm::length(pointer - b) ? pointer : b + s;
        }
        // Keeps the depth, since the drag works in x and y only.
        r.SetPosition(Vec3(next, position.z));
        return;
    }

    // The pointer is projected through the camera on every tick, so a held object also follows
    // when the camera moves under a still pointer.
    const Vec2 w = PointerInWorld();
    if (rotating) {
        const Vec3 position = t.Position();
        const Vec2 c = XY(position);
        const Vec2 u = XY(position + t.Up());
        const float f = MathHelper::SignedAngle2D(c, w, u);
        // Turns back to the pointer-to-up angle of the grab, in one tick.
        t.SetEulerAngles(t.EulerAngles() + Vec3(0.0f, 0.0f, -1.0f) * (f - startAngleDiff));
        return;
    }

    const Vec2 b = XY(t.Position());
    // The point that keeps the grab offset; a move never passes it and ends exactly on it.
    const Vec2 target = startBodyPos + (w - startDragMousePos);
    const Vec2 d = target - b;
    const Vec2 s = limitSpeed ? Math::Normalized(d) * delta * speed : d;
    // With speed 5 and a tick of 0.1 s the step is 0.5: from 3 units away the body advances 0.5,
    // from 0.3 away it lands on the target. Without a limit the step equals the distance, so the
    // target is taken at once.
    const Vec2 n = glm::length(s) < glm::length(d) ? b + s : target;
    if (Engine::Rigidbody2D* body = rigidbody2D.Get(); body && physicsMove)
        body->MovePosition(n);
    else
        t.SetPosition(Vec3(n, 0.0f));
}

}  // namespace Orrery::Source
