/*
 * While enabled, realigns the fixed steps each time the UI reports the Play state; other states
 * pass without effect.
 */
#include "game/core/MonoLevelClock.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoLevelClock, "Orrery.Source.MonoLevelClock") {}

void MonoLevelClock::HandleEnable() {
    CachedBehaviour::HandleEnable();
    MonoUI::OnStateChanged() +=
        Delegate<void(MonoUI::State)>::Member<&MonoLevelClock::HandleStateChanged>(this);
}

void MonoLevelClock::HandleDisable() {
    // Must name the same method and object as the subscription in HandleEnable, since the event is
    // static and not tied to this component's life.
    MonoUI::OnStateChanged() -=
        Delegate<void(MonoUI::State)>::Member<&MonoLevelClock::HandleStateChanged>(this);
    CachedBehaviour::HandleDisable();
}

void MonoLevelClock::HandleStateChanged(MonoUI::State state) {
    if (state == MonoUI::State::Play) Time::RealignFixedSteps();
}

}  // namespace Orrery::Source
