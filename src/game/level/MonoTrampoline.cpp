/*
 * Flies caught balls along a timed arc with coroutines. OnTriggerEnter sets the exit velocity,
 * clears the ball's move flag and starts two routines: MoveBall drives the rigidbody along the arc
 * and sets the flag again on landing, and SetDefaultState returns the animation to its default
 * clip. Each catch starts its own pair, so several balls can be in flight at once.
 */
#include "game/level/MonoTrampoline.h"

#include <algorithm>

#include "engine/anim/AnimationCurveTraits.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/core/DataGameMain.h"
#include "game/core/LayerDefault.h"
#include "game/level/ActorBall.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoTrampoline, "Orrery.Source.MonoTrampoline") {
    type.Field("audioOnCatch", &MonoTrampoline::audioOnCatch);
    type.Field("rigidbody", &MonoTrampoline::rigidbody);
    type.Field("animationPlayer", &MonoTrampoline::animationPlayer);
    type.Field("animOnEnter", &MonoTrampoline::animOnEnter);
    type.Field("curveHeightMove", &MonoTrampoline::curveHeightMove);
    type.Field("speedMultiplier", &MonoTrampoline::speedMultiplier);
    type.Field("height", &MonoTrampoline::height);
    type.Field("distance", &MonoTrampoline::distance);
}

Event<MonoTrampoline&>& MonoTrampoline::OnBallCaught() noexcept {
    static Event<MonoTrampoline&> event;
    return event;
}

void MonoTrampoline::OnTriggerEnter(Collider& other) {
    if (!LayerDefault::Default().Playing()) return;
    ActorBall* ball = ActorBall::OfCollider(other);
    if (!ball) return;
    // The ball leaves along the trampoline's facing at the speed it came with; until it lands the
    // flight owns its position.
    ball->velocity = GetTransform().Forward() * glm::length(ball->velocity);
    if (Rigidbody* body = ball->rigidbody.Get()) body->SetVelocity(Vec3(0.0f));
    ball->move = false;
    StartRoutine(MoveBall(ball));
    animationPlayer->Play(*animOnEnter);
    StartRoutine(SetDefaultState());
    audioOnCatch.PlayIfAuthored(ProcessorSoundPool::PoolLevel::GameLevel);
    OnBallCaught().Invoke(*this);
}

// The handle is taken by value, so it lives in the coroutine's frame across the waits; the
// destroyed lambda refers to that copy and resolves it afresh at each check.
Routine MonoTrampoline::MoveBall(Handle<ActorBall> ball) {
    const Transform& self = GetTransform();
    // The flight starts at the trampoline's position, not the ball's, so the path does not depend
    // on where the ball touched the trigger. Both ends are fixed here for the whole flight.
    const Vec3 from = self.Position();
    const Vec3 to = from + self.Forward() * distance;
    // With a distance of 2, a ball speed of 4 and a multiplier of 1 the flight lasts 0.5 s; a
    // multiplier of 2 halves that.
    const float timeToMove = distance / (DataGameMain::Default().ballSpeed * speedMultiplier);
    float timeElapsed = 0.0f;
    auto destroyed = [&ball] {
        const ActorBall* b = ball.Get();
        return !b || b->Destroyed();
    };
    while (timeElapsed < timeToMove && !destroyed()) {
        // The clamp makes the last step end exactly at t = 1: 0.49 + 0.02 becomes 0.5 in a flight
        // of 0.5 s. A distance of 0 never enters the loop, so the division below is not reached
        // with 0.
        timeElapsed = std::clamp(timeElapsed + Time::FixedDeltaTime(), 0.0f, timeToMove);
        const float t = timeElapsed / timeToMove;
        const Vec3 p = Math::Lerp(from, to, t);
        ball->rigidbody->MovePosition(Vec3(p.x, curveHeightMove.Evaluate(t) * height, p.z));
        co_await NextFixedStep{};
    }
    // A ball removed in flight is left to its own removal.
    if (destroyed()) co_return;
    if (Rigidbody* body = ball->rigidbody.Get()) body->SetVelocity(Vec3(0.0f));
    ball->move = true;
}

Routine MonoTrampoline::SetDefaultState() {
    co_await WaitSeconds{0.2f};
    // Resolved after the wait, because the player may have been removed in the meantime.
    if (AnimationPlayer* player = animationPlayer.Get()) player->PlayDefault();
}

void MonoTrampoline::CheckContent(ContentCheck& check) const {
    const AnimationPlayer* player = animationPlayer.Get();
    if (!player)
        check.FieldError("animationPlayer", "a trampoline needs an animation player");
    else if (!player->DefaultClip())
        check.FieldError("animationPlayer", "the animation player needs a default clip to fall back to");
    if (!animOnEnter.Get()) check.FieldError("animOnEnter", "a trampoline needs a clip to play on a catch");
    // The multiplier is a divisor of the flight time in MoveBall; the negated comparison also
    // rejects NaN.
    if (!(speedMultiplier > 0.0f))
        check.FieldError("speedMultiplier",
                         "the speed multiplier must be above 0 (a flight would never end)");
}

}  // namespace Orrery::Source
