/*
 * Turns three game events into vibrations along two routes. Setup subscribes to the receivers'
 * ball count, so a filled receiver is felt from inside that event, while Tick polls for the field
 * pick-up and the win. Both routes end in Send, which asks the player's setting at each pulse.
 */
#include "game/feedback/MonoHaptics.h"

#include "engine/core/FieldTraits.h"
#include "engine/input/Haptics.h"
#include "game/core/LayerDefault.h"
#include "game/level/MonoBallReceiver.h"
#include "game/services/HapticSettings.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoHaptics::Pulse, "Orrery.Source.MonoHaptics.Pulse") {
    type.Field("strength", &Pulse::strength);
    type.Field("milliseconds", &Pulse::milliseconds);
}
ORRERY_DEFINE_TYPE(MonoHaptics, "Orrery.Source.MonoHaptics") {
    type.Field("fieldPickUp", &MonoHaptics::fieldPickUp);
    type.Field("receiverFilled", &MonoHaptics::receiverFilled);
    type.Field("win", &MonoHaptics::win);
}

void MonoHaptics::Send(const Pulse& pulse) noexcept {
    if (HapticSettings::Enabled()) Haptics::Pulse(pulse.strength, pulse.milliseconds);
}

void MonoHaptics::Setup() {
    MonoHaptics* self = this;
    MonoBallReceiver::OnBallCounted() +=
        Delegate<void(MonoBallReceiver&)>::Bound(this, [self](MonoBallReceiver& r) {
            // The count is compared after the ball: a receiver that needs 3 stays silent at 1 and
            // 2 and pulses at 3.
            if (r.receivedBalls >= r.requireToReceive) Send(self->receiverFilled);
        });
    // Starts from the present state, so a layer that is already won gives no pulse on the first
    // Tick.
    if (const LayerDefault* layer = LayerDefault::DefaultOrNull()) wasWon = layer->PlayerWon();
}

void MonoHaptics::Tick(float /*dt*/) {
    if (fields.Update(GetScene()).pickedUp) Send(fieldPickUp);
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    const bool won = layer && layer->PlayerWon();
    // Only the change from not won to won pulses; a missing layer counts as not won and re-arms
    // it.
    if (won && !wasWon) Send(win);
    wasWon = won;
}

}  // namespace Orrery::Source
