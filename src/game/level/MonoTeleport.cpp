/*
 * Runs a catch in two halves joined by a tween: the trigger handler starts the shrink and raises
 * the caught event at once, and the shrink's completion moves the ball and starts the growth. Both
 * tweens are targeted at the teleport, so one kill in the reset ends either half. The two events
 * are static, so listeners hear every teleport and tell them apart by the argument.
 */
#include "game/level/MonoTeleport.h"

#include "engine/core/FieldTraits.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/LayerDefault.h"
#include "game/level/ActorBall.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoTeleport, "Orrery.Source.MonoTeleport") {
    type.Field("audioOnCatch", &MonoTeleport::audioOnCatch);
    type.Field("rigidbody", &MonoTeleport::rigidbody);
    type.Field("pointExit", &MonoTeleport::pointExit);
}

Event<MonoTeleport&>& MonoTeleport::OnBallCaught() noexcept {
    static Event<MonoTeleport&> event;
    return event;
}

Event<MonoTeleport&>& MonoTeleport::OnBallArrived() noexcept {
    static Event<MonoTeleport&> event;
    return event;
}

void MonoTeleport::OnTriggerEnter(Collider& other) {
    if (!LayerDefault::Default().Playing()) return;
    ActorBall* ball = ActorBall::OfCollider(other);
    if (!ball) return;
    // The completion runs after this call has returned, so it keeps handles and looks both objects
    // up again.
    const Handle<ActorBall> caught(ball);
    const Handle<MonoTeleport> self(this);
    TweenSystem::Of(GetScene())
        .ScaleTo(ball->GetTransform(), 0.0f, ScaleTime)
        .SetTarget(*this)
        .OnComplete([caught, self] {
            // A ball removed during the shrink is left alone.
            ActorBall* b = caught.Get();
            MonoTeleport* t = self.Get();
            if (b && t && !b->Destroyed()) t->Arrive(*b);
        });
    audioOnCatch.PlayIfAuthored(ProcessorSoundPool::PoolLevel::GameLevel);
    OnBallCaught().Invoke(*this);
}

void MonoTeleport::Arrive(ActorBall& ball) {
    const Transform& exit = *pointExit;
    Transform& t = ball.GetTransform();
    // The shrink has just ended at scale 0, so the ball jumps while it has no size.
    t.SetPosition(exit.Position() + exit.Up());
    TweenSystem::Of(GetScene()).ScaleTo(t, 1.0f, ScaleTime).SetTarget(*this);
    OnBallArrived().Invoke(*this);
}

void MonoTeleport::ResetOnRestart() {
    TweenSystem::Of(GetScene()).Kill(*this, false);
}

void MonoTeleport::CheckContent(ContentCheck& check) const {
    if (!pointExit.Get()) check.FieldError("pointExit", "a teleport needs an exit point");
}

}  // namespace Orrery::Source
