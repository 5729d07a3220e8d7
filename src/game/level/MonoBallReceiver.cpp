/*
 * Counts balls that enter the trigger and lets the count sink again when no more arrive.
 * OnTriggerEnter raises receivedBalls, lights a seat, raises OnBallCounted and, at the required
 * count, has the current level controller complete the section. Tick works against it with two
 * accumulators, one for the grace time and one for the decay, and a counted ball sets both back to
 * zero. Both paths need the game to be playing and the section to be enabled before they touch the
 * count.
 */
#include "game/level/MonoBallReceiver.h"

#include "engine/core/FieldTraits.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/level/ActorBall.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoBallReceiver, "Orrery.Source.MonoBallReceiver") {
    type.Field("rigidbody", &MonoBallReceiver::rigidbody);
    type.Field("requireToReceive", &MonoBallReceiver::requireToReceive, FieldRange{1.0, 1000.0});
    type.Field("decreassing", &MonoBallReceiver::decreassing);
    type.Field("timeToDecrease", &MonoBallReceiver::timeToDecrease);
    type.Field("seats", &MonoBallReceiver::seats);
}

Event<MonoBallReceiver&>& MonoBallReceiver::OnBallCounted() noexcept {
    static Event<MonoBallReceiver&> event;
    return event;
}

void MonoBallReceiver::Setup() {
    for (const auto& seat : seats)
        if (SceneObject* s = seat.Get()) s->SetActive(false);
    if (Rigidbody* body = rigidbody.Get()) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
}

void MonoBallReceiver::OnTriggerEnter(Collider& other) {
    if (!LayerDefault::Default().Playing()) return;
    Rigidbody* body = other.AttachedRigidbody();
    ActorBall* ball = body ? body->Owner().GetComponent<ActorBall>() : nullptr;
    if (!ball) return;
    // The ball is removed before the section check, so a receiver in an inactive section still
    // swallows balls without counting them.
    ball->Destroy(BallRemoval::Received);
    if (!sectionEnabled) return;
    receivedBalls += 1;
    if (receivedBalls <= requireToReceive) {
        for (const auto& seat : seats)
            if (SceneObject* s = seat.Get(); s && !s->ActiveSelf()) {
                s->SetActive(true);
                break;
            }
    }
    // Raised after the increment and before completion, so listeners can compare receivedBalls
    // with requireToReceive and see whether this ball finished the section.
    OnBallCounted().Invoke(*this);
    if (receivedBalls >= requireToReceive) MonoLevelController::Current()->CompleteCurrentSection();
    decreaseAccumulated = 0.0f;
    timeToDecreaseAccumulated = 0.0f;
}

void MonoBallReceiver::Tick(float dt) {
    if (!LayerDefault::Default().Playing() || !sectionEnabled) return;
    timeToDecreaseAccumulated += dt;
    // With the defaults (2 s grace, 0.5 per second) the first ball is lost about 4 s after the
    // last counted one, and then one about every 2 s, because the grace timer is not restarted by
    // a loss.
    if (timeToDecreaseAccumulated >= timeToDecrease) decreaseAccumulated += decreassing * dt;
    if (decreaseAccumulated >= 1.0f) {
        decreaseAccumulated = 0.0f;
        for (const auto& seat : seats)
            if (SceneObject* s = seat.Get(); s && s->ActiveSelf()) {
                s->SetActive(false);
                break;
            }
        receivedBalls = std::max(0, receivedBalls - 1);
    }
}

void MonoBallReceiver::ResetOnRestart() {
    timeToDecreaseAccumulated = 0.0f;
    receivedBalls = 0;
    decreaseAccumulated = 0.0f;
    for (const auto& seat : seats)
        if (SceneObject* s = seat.Get()) s->SetActive(false);
}

}  // namespace Orrery::Source
