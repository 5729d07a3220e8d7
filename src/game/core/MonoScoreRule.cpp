/*
 * Pays points into DataGameMain for each ball event, with a bonus when the receiver is full. It
 * listens only while enabled, and paidReceiver carries the bonus state between events.
 */
#include "game/core/MonoScoreRule.h"

#include "engine/core/FieldTraits.h"
#include "game/core/DataGameMain.h"
#include "game/level/MonoBallReceiver.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoScoreRule, "Orrery.Source.MonoScoreRule") {
    type.Field("pointsPerBall", &MonoScoreRule::pointsPerBall);
    type.Field("pointsPerSection", &MonoScoreRule::pointsPerSection);
}

void MonoScoreRule::HandleEnable() {
    CachedBehaviour::HandleEnable();
    MonoBallReceiver::OnBallCounted() +=
        Delegate<void(MonoBallReceiver&)>::Member<&MonoScoreRule::HandleBallCounted>(this);
}

// Must remove the same member and object pair that HandleEnable added, or the event would keep
// calling this component.
void MonoScoreRule::HandleDisable() {
    MonoBallReceiver::OnBallCounted() -=
        Delegate<void(MonoBallReceiver&)>::Member<&MonoScoreRule::HandleBallCounted>(this);
    CachedBehaviour::HandleDisable();
}

void MonoScoreRule::HandleBallCounted(MonoBallReceiver& receiver) {
    DataGameMain* data = DataGameMain::DefaultOrNull();
    if (!data) return;
    int points = pointsPerBall;
    const bool full = receiver.receivedBalls >= receiver.requireToReceive;
    // With 10 and 50 and a receiver that needs 3, the event that finds 3 balls pays 60 and the one
    // at 4 pays 10.
    if (full && paidReceiver.Get() != &receiver) {
        points += pointsPerSection;
        paidReceiver.Reset(&receiver);
    } else if (!full && paidReceiver.Get() == &receiver) {
        // A receiver that lost count and is filled again (after a restart) pays again.
        paidReceiver.Reset();
    }
    data->SetScores(data->Scores() + points);
}

}  // namespace Orrery::Source
