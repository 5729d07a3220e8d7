/*
 * Clamps volumes, saves each change at once and sends the effects' volume to the audio engine,
 * while the music's is there to be read through MusicLevel.
 */
#include "game/services/SoundSettings.h"

#include "engine/audio/Audio.h"
#include "game/services/SaveGuard.h"

namespace Orrery::Source {

namespace {
// Not-a-number fails the first comparison and so becomes 0, as negative volumes do; 1.5 becomes 1.
float Clamped(float volume) noexcept {
    return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
}
}  // namespace

void SoundSettings::Load() {
    _effects = Clamped(SaveGuard::LoadPP<float>(SaveKeyEffectsVolume, 1.0f));
    _music = Clamped(SaveGuard::LoadPP<float>(SaveKeyMusicVolume, DefaultMusicVolume));
    _muted = SaveGuard::LoadPP<bool>(SaveKeyMuted, false);
    Apply();
}

void SoundSettings::SetEffectsVolume(float volume) {
    _effects = Clamped(volume);
    SaveGuard::SavePP<float>(SaveKeyEffectsVolume, _effects);
    Apply();
}

// Apply is not called here, since it passes on nothing but the effects' volume.
void SoundSettings::SetMusicVolume(float volume) {
    _music = Clamped(volume);
    SaveGuard::SavePP<float>(SaveKeyMusicVolume, _music);
}

void SoundSettings::SetMuted(bool muted) {
    _muted = muted;
    SaveGuard::SavePP<bool>(SaveKeyMuted, _muted);
    Apply();
}

void SoundSettings::Apply() noexcept {
    Engine::Audio::SetEffectsVolume(_muted ? 0.0f : _effects);
}

}  // namespace Orrery::Source
