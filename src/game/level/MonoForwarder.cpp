/*
 * Takes balls off the field for a timed ride and lets them out in front. A trigger entry switches
 * the ball's object off and a free seat on, and appends a passenger whose waiting time is fixed at
 * that moment. Tick spins the rotor, counts the waits and hands finished passengers to Release,
 * which undoes the swap. The passenger list is the shared state: a seat is free when no entry
 * names it.
 */
#include "game/level/MonoForwarder.h"

#include <cmath>
#include <string>

#include "engine/core/FieldTraits.h"
#include "game/core/LayerDefault.h"
#include "game/level/ActorBall.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoForwarder, "Orrery.Source.MonoForwarder") {
    type.Field("rigidbody", &MonoForwarder::rigidbody);
    type.Field("collider", &MonoForwarder::collider);
    type.Field("viewToRotate", &MonoForwarder::viewToRotate);
    type.Field("rotationSpeed", &MonoForwarder::rotationSpeed);
    type.Field("seats", &MonoForwarder::seats);
}

namespace {

/// Yaw in degrees, in [0, 360), of the horizontal direction `d` (0 along +Z, 90 along +X).
float Yaw(Vec3 d) noexcept {
    // atan2 answers between -180 and 180, so a ball on the -X side gives -90, which becomes 270.
    float yaw = std::atan2(d.x, d.z) * Math::Rad2Deg;
    if (yaw < 0.0f) yaw += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which would leave the
    // half-open range.
    return yaw >= 360.0f ? 0.0f : yaw;
}

}  // namespace

void MonoForwarder::Setup() {
    for (const auto& seat : seats)
        if (SceneObject* s = seat.Get()) s->SetActive(false);
    // A seat per passenger at most: seating and releasing never grow the list.
    passengers.reserve(seats.size());
}

bool MonoForwarder::SeatTaken(const SceneObject& seat) const noexcept {
    for (const Passenger& p : passengers)
        if (p.seat.Get() == &seat) return true;
    return false;
}

void MonoForwarder::OnTriggerEnter(Collider& other) {
    if (!LayerDefault::Default().Playing()) return;
    ActorBall* ball = ActorBall::OfCollider(other);
    if (!ball) return;
    SceneObject* seat = nullptr;
    for (const auto& s : seats)
        if (SceneObject* candidate = s.Get(); candidate && !SeatTaken(*candidate)) {
            seat = candidate;
            break;
        }
    // Nothing has been changed up to here, so a ball without a seat keeps its state.
    if (!seat) return;  // every seat is taken: the ball passes by
    seat->SetActive(true);
    // The ball's velocity is left as it is, because Release takes the exit speed from it.
    ball->Owner().SetActive(false);
    Passenger p;
    p.ball = ball;
    p.seat = seat;
    const Vec3 d = ball->GetTransform().Position() - GetTransform().Position();
    p.angleYStart = Yaw(Vec3(d.x, 0.0f, d.z));
    // At 90 degrees per second a ball from the +Z side waits (0 + 360) / 90 = 4 s, one from the +X
    // side (90 + 360) / 90 = 5 s.
    p.requiredTime = (p.angleYStart + 360.0f) / rotationSpeed;
    p.elapsedTime = 0.0f;
    passengers.push_back(p);
}

void MonoForwarder::Tick(float dt) {
    // Comes before the playing check, so the rotor keeps turning while the waits stand still.
    if (SceneObject* view = viewToRotate.Get())
        view->GetTransform().Rotate(Vec3(0.0f, rotationSpeed * dt, 0.0f));
    if (!LayerDefault::Default().Playing()) return;
    for (std::size_t i = 0; i < passengers.size();) {
        Passenger& p = passengers[i];
        p.elapsedTime += dt;
        if (p.elapsedTime >= p.requiredTime) {
            // Must run before the erase: p refers to the list element, which the erase overwrites
            // or removes.
            Release(p);
            // the next passenger moves up into this index and is handled in the same pass
            passengers.erase(passengers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void MonoForwarder::Release(Passenger& p) {
    if (SceneObject* seat = p.seat.Get()) seat->SetActive(false);
    ActorBall* ball = p.ball.Get();
    if (!ball) return;  // removed while seated: only the seat is freed
    const Transform& self = GetTransform();
    const Vec3 forward = self.Forward();
    Transform& t = ball->GetTransform();
    t.SetRotation(Math::LookRotation(forward, Math::Up));
    t.SetPosition(self.Position() + forward * ReleaseDistance);
    // Only the length of the old velocity survives: a ball that came with (3, 0, 4) leaves at 5
    // along the forward axis.
    ball->velocity = forward * glm::length(ball->velocity);
    if (Rigidbody* body = ball->rigidbody.Get()) body->SetVelocity(Vec3(0.0f));
    // Switched on last, so the ball comes back already placed, turned and with its new velocity.
    ball->Owner().SetActive(true);
}

void MonoForwarder::ResetOnRestart() {
    for (Passenger& p : passengers) {
        if (ActorBall* ball = p.ball.Get()) ball->DestroyNow(BallRemoval::Restart);
        if (SceneObject* seat = p.seat.Get()) seat->SetActive(false);
    }
    passengers.clear();
}

void MonoForwarder::CheckContent(ContentCheck& check) const {
    if (!viewToRotate.Get()) check.FieldError("viewToRotate", "a forwarder needs a rotor to spin");
    for (std::size_t i = 0; i < seats.size(); ++i)
        if (!seats[i].Get()) check.FieldError("seats", "seat " + std::to_string(i) + " is missing");
}

}  // namespace Orrery::Source
