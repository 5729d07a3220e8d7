/*
 * Holds the pointer to the installed device, without owning it, and the effects volume. Device
 * throws when nothing is installed, while Active returns null for noexcept callers. The volume is
 * stored apart from the device, so it survives a device change.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {
IAudioDevice*& Installed() noexcept {
    static IAudioDevice* device = nullptr;
    return device;
}
float effectsVolume = 1.0f;
}  // namespace

IAudioDevice& Audio::Device() {
    IAudioDevice* device = Installed();
    if (!device) throw EngineError("audio: no audio device, because no App is running");
    return *device;
}

IAudioDevice* Audio::Active() noexcept {
    return Installed();
}

// Returns the old pointer so that the caller can put it back later.
IAudioDevice* Audio::SetDevice(IAudioDevice* device) noexcept {
    IAudioDevice* previous = Installed();
    Installed() = device;
    return previous;
}

float Audio::EffectsVolume() noexcept {
    return effectsVolume;
}

void Audio::SetEffectsVolume(float volume) noexcept {
    effectsVolume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

}  // namespace Orrery::Engine
