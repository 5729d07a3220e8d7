/*
 * Supplies MonoToggleButton with the sound state, the inverse of the muted flag, and sends its
 * taps through the mute toggle of MonoPanelSettings.
 */
#include "game/ui/MonoSoundToggle.h"

#include "engine/core/FieldTraits.h"
#include "game/services/SoundSettings.h"
#include "game/ui/MonoPanelSettings.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSoundToggle, "Orrery.Source.MonoSoundToggle") {}

bool MonoSoundToggle::IsOn() const {
    return !SoundSettings::Muted();
}

void MonoSoundToggle::Flip() {
    MonoPanelSettings::ToggleMute();
}

}  // namespace Orrery::Source
