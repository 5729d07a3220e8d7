#include "game/level/ActorBall.h"

#include <cstdint>
#include <cstring>

#include "engine/core/FieldTraits.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/DataGameMain.h"
#include "game/level/MonoWall.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {

/// Whether the object carries a live T (as GetComponent<T> finds it), told by the engine's type records: a
/// ball asks it of everything it touches or sweeps into, and a cast between the game's library and the
/// engine's compares type names.
template <class T>
bool Carries(const SceneObject& object) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        const Component& c = object.ComponentAt(i);
        if (!c.DestroyPending() && c.Type().IsA(T::StaticType())) return true;
    }
    return false;
}

/// Whether the vectors are equal bit for bit (so a rotation built from one stands for the other, signs of
/// zero included).
bool SameBits(Vec3 a, Vec3 b) noexcept {
    for (int i = 0; i < 3; ++i) {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        std::memcpy(&x, &a[i], sizeof x);
        std::memcpy(&y, &b[i], sizeof y);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

ORRERY_DEFINE_TYPE(ActorBall, "Orrery.Source.ActorBall") {
    type.Field("rigidbody", &ActorBall::rigidbody);
    type.Field("move", &ActorBall::move);
}

const char* ToString(BallRemoval reason) noexcept {
    switch (reason) {
        case BallRemoval::Received:
            return "received";
        case BallRemoval::Hole:
            return "hole";
        case BallRemoval::Collision:
            return "collision";
        case BallRemoval::Distance:
            return "distance";
        case BallRemoval::Restart:
            return "restart";
        case BallRemoval::LevelEnd:
            return "level_end";
        case BallRemoval::Other:
            break;
    }
    return "other";
}

Event<ActorBall&, BallRemoval>& ActorBall::OnRemoved() noexcept {
    static Event<ActorBall&, BallRemoval> event;
    return event;
}

ActorBall* ActorBall::OfCollider(const Collider& other) noexcept {
    Rigidbody* body = other.AttachedRigidbody();
    return body ? body->Owner().GetComponent<ActorBall>() : nullptr;
}

void ActorBall::Report(BallRemoval reason) {
    if (reported) return;
    reported = true;
    OnRemoved().Invoke(*this, reason);
}

void ActorBall::Setup() {
    Actor::Setup();
    if (Rigidbody* body = rigidbody.Get()) body->SetSweepStops(&ActorBall::StopsBall);
}

bool ActorBall::StopsBall(const Collider& other) {
    const SceneObject& hit = other.Owner();
    return Carries<MonoWall>(hit) || Carries<ActorBall>(hit);
}

void ActorBall::TickFixed(float dt) {
    if (destroyed) return;
    Rigidbody& body = *rigidbody;
    Vec3 position;
    Quat rotation;
    body.GetPositionAndRotation(position, rotation);
    const MonoCamera* camera = MonoCamera::DefaultOrNull();
    if (camera && glm::distance(position, camera->GetTransform().Position()) >=
                      DataGameMain::Default().autoDestroyBallDistance) {
        DestroyNow(BallRemoval::Distance);
        return;
    }
    Quat next;
    const bool turns = Turn(rotation, dt, next);
    if (move && turns)
        body.MovePositionAndRotation(position + velocity * dt, next);
    else if (move)
        body.MovePosition(position + velocity * dt);
    else if (turns)
        body.MoveRotation(next);
}

bool ActorBall::Turn(Quat current, float dt, Quat& next) {
    // Once the body has faced the same velocity for two steps running and holds still, turning it again
    // would set the rotation it already has: skipped until the velocity or the rotation changes.
    if (settled && velocity == turnedFor && current == turnedFrom) return false;
    // The heading changes only on a bounce, a teleport, a trampoline or a field: the last one is kept
    // until the velocity differs in any bit.
    if (!SameBits(velocity, turnedFor)) turnedTo = Math::LookRotation(velocity, Math::Up);
    const Quat target = turnedTo;
    next = Math::RotateTowards(current, target, dt * 90.0f);
    const bool reached = next == target;
    settled = reached && aimed && velocity == turnedFor && current == turnedFrom;
    aimed = reached;
    turnedFor = velocity;
    turnedFrom = current;
    return true;
}

void ActorBall::Destroy(BallRemoval reason) {
    if (destroyed) return;
    destroyed = true;
    Report(reason);
    if (Rigidbody* body = rigidbody.Get()) body->SetDetectCollisions(false);
    Handle<SceneObject> object(Owner());
    TweenSystem::Of(GetScene()).ScaleTo(GetTransform(), 0.0f, 0.25f).OnComplete([object] {
        if (SceneObject* o = object.Get()) o->GetScene().Destroy(*o);
    });
}

void ActorBall::DestroyNow(BallRemoval reason) {
    // The object lives until the end of the frame: it neither moves nor touches anything meanwhile.
    destroyed = true;
    Report(reason);
    if (Rigidbody* body = rigidbody.Get()) body->SetDetectCollisions(false);
    GetScene().Destroy(Owner());
}

void ActorBall::OnCollisionEnter(const Collision& collision) {
    if (destroyed || collision.contacts.empty()) return;
    const Vec3 n = collision.contacts[0].normal;
    Vec3 r = Math::Reflect(velocity, n);
    r.y = 0.0f;
    // A reflection with nothing left on the horizontal plane gives no direction: the ball stops.
    const Vec3 candidate = Math::Normalized(r) * glm::length(velocity);
    SceneObject& hit = *collision.gameObject;
    if (Carries<MonoWall>(hit)) {
        velocity = candidate;
    } else if (Carries<ActorBall>(hit)) {
        if (DataGameMain::Default().ballsReflecting)
            velocity = candidate;
        else
            Destroy(BallRemoval::Collision);
    }
}

}  // namespace Orrery::Source
