/*
 * Moves the element sideways along a fading sine wave, with `elapsed` as both timer and state:
 * negative means idle. Shake starts the timer, TickLate advances it and sets the offset from
 * `rest`, and Stop puts the element back, either at the end or on disable.
 */
#include "game/ui/MonoShake.h"

#include <cmath>
#include <numbers>

#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoShake, "Orrery.Source.MonoShake") {
    type.Field("amplitude", &MonoShake::amplitude);
    type.Field("seconds", &MonoShake::seconds, FieldRange::Above(0.0, 10.0));
    type.Field("swings", &MonoShake::swings);
}

void MonoShake::Shake() {
    // Taken only when idle: mid-shake the position includes an offset, and repeated shakes would
    // make the element drift.
    if (!Shaking()) rest = RectTransform::Of(*this).AnchoredPosition();
    elapsed = 0.0f;
}

void MonoShake::TickLate(float /*dt*/) {
    if (!Shaking()) return;
    elapsed += Time::UnscaledDeltaTime();
    if (elapsed >= seconds) {
        Stop();
        return;
    }
    const float k = elapsed / seconds;
    // With the default fields, 0.1 s gives k = 0.25: the fade leaves 18 * 0.75 = 13.5 and the sine
    // of 1.5 pi is -1, so the offset is -13.5.
    const float offset = amplitude * (1.0f - k) * std::sin(2.0f * std::numbers::pi_v<float> * swings * k);
    RectTransform::Of(*this).SetAnchoredPosition(rest + Vec2(offset, 0.0f));
}

void MonoShake::HandleDisable() {
    // A cell hidden mid-shake stands where it belongs when it shows again.
    Stop();
    CachedBehaviour::HandleDisable();
}

void MonoShake::Stop() {
    // Without this, disabling an element that is not shaking would move it to an old or unset
    // `rest`.
    if (!Shaking()) return;
    elapsed = -1.0f;
    RectTransform::Of(*this).SetAnchoredPosition(rest);
}

}  // namespace Orrery::Source
