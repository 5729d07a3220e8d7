/*
 * Keeps a list of the balls inside the zone and accelerates them on each physics step. Trigger
 * callbacks fill and empty the list while the game is played, TickFixed reads it and drops balls
 * that no longer exist, and the resets clear it. Switching a field on or off also moves a counter
 * shared by all fields, which tells holders of a field list that it is out of date.
 */
#include "game/level/MonoForceField.h"

#include "engine/core/FieldTraits.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/LayerTable.h"
#include "game/core/LayerDefault.h"
#include "game/level/ActorBall.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoForceField, "Orrery.Source.MonoForceField") {
    type.Field("radius", &MonoForceField::radius, FieldRange::Above(0.0, 10000.0));
    type.Field("force", &MonoForceField::force);
    type.Field("collider", &MonoForceField::collider);
    type.Field("forceIndicator", &MonoForceField::forceIndicator);
}

namespace {
// Looks for the ball on the object of the attached body, so the collider itself may sit on another
// object; null if there is no body or it is not a ball's.
ActorBall* BallOf(Collider& c) {
    Rigidbody* body = c.AttachedRigidbody();
    return body ? body->Owner().GetComponent<ActorBall>() : nullptr;
}
}  // namespace

void MonoForceField::TickFixed(float dt) {
    const Vec3 a = GetTransform().Forward() * force;
    // The index moves on only when nothing was erased, since erasing shifts the next ball into
    // slot i. With force 10 and dt 0.02 a ball gains 0.2 units per second each step, and a ball
    // listed twice gains it twice.
    for (std::size_t i = 0; i < balls.size();) {
        ActorBall* ball = balls[i].Get();
        if (!ball) {
            balls.erase(balls.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ball->velocity += a * dt;
        ++i;
    }
}

void MonoForceField::OnEnable() {
    ++rosterChanges_;
    CachedBehaviour::OnEnable();
}

void MonoForceField::OnDisable() {
    ++rosterChanges_;
    CachedBehaviour::OnDisable();
}

void MonoForceField::OnTriggerEnter(Collider& other) {
    if (!LayerDefault::Default().Playing()) return;
    if (ActorBall* ball = BallOf(other)) balls.emplace_back(ball);
}

void MonoForceField::OnTriggerExit(Collider& other) {
    if (!LayerDefault::Default().Playing()) return;
    ActorBall* ball = BallOf(other);
    if (!ball) return;
    // Takes out one entry per exit, the oldest, so a ball that entered twice stays listed until
    // its second exit.
    for (auto it = balls.begin(); it != balls.end(); ++it)
        if (it->Get() == ball) {
            balls.erase(it);
            return;
        }
}

// Puts the field back where Setup found it, undoing any dragging, and empties the ball list.
void MonoForceField::ResetOnRestart() {
    GetTransform().SetPosition(startPosition);
    ResetOnGameEnd();
}

void MonoForceField::_EditorOnForceValueChanged() {
    if (SphereCollider* c = collider.Get()) c->SetRadius(radius);
    if (SceneObject* indicator = forceIndicator.Get())
        indicator->GetTransform().SetLocalScale(Vec3(1.0f) * radius);
}

void MonoForceField::CheckContent(ContentCheck& check) const {
    const Rigidbody* body = Owner().GetComponent<Rigidbody>();
    if (!collider.Get()) check.FieldError("collider", "a force field needs its trigger sphere");
    const int selector = LayerTable::NameToLayer("Selector");
    std::vector<Collider*> colliders;
    Owner().GetComponentsInChildren(colliders, true);
    // One matching collider is enough. It must belong to the body on this very object; without
    // such a body no collider matches and the error is reported.
    for (const Collider* c : colliders)
        if (!c->IsTrigger() && c->Owner().Layer() == selector && body &&
            c->Owner().GetComponentInParent<Rigidbody>() == body)
            return;
    check.Error(
        "a force field needs a solid pick collider on the \"Selector\" layer attached to a rigid body on "
        "its own object");
}

}  // namespace Orrery::Source
