#include "engine/audio/Audio.h"

#include "engine/audio/HeadlessAudioDevice.h"

namespace Orrery::Engine {

namespace {
std::unique_ptr<IAudioDevice>& Active() {
    static std::unique_ptr<IAudioDevice> device = std::make_unique<HeadlessAudioDevice>();
    return device;
}
float effectsVolume = 1.0f;
}  // namespace

IAudioDevice& Audio::Device() noexcept {
    return *Active();
}

void Audio::SetDevice(std::unique_ptr<IAudioDevice> device) {
    if (!device) device = std::make_unique<HeadlessAudioDevice>();
    Active() = std::move(device);
}

float Audio::EffectsVolume() noexcept {
    return effectsVolume;
}

void Audio::SetEffectsVolume(float volume) noexcept {
    effectsVolume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

}  // namespace Orrery::Engine
