/*
 * Mirrors the vibration switch in memory, so reading it costs no storage access; changes are saved
 * at once.
 */
#include "game/services/HapticSettings.h"

#include "game/services/SaveGuard.h"

namespace Orrery::Source {

void HapticSettings::Load() {
    _enabled = SaveGuard::LoadPP<bool>(SaveKeyHaptics, true);
}

void HapticSettings::SetEnabled(bool enabled) {
    _enabled = enabled;
    SaveGuard::SavePP<bool>(SaveKeyHaptics, _enabled);
}

}  // namespace Orrery::Source
