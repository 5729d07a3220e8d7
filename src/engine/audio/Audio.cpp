#include "engine/audio/Audio.h"

#include "engine/audio/HeadlessAudioDevice.h"

namespace Orrery::Engine {

namespace {
std::unique_ptr<IAudioDevice>& Active() {
    static std::unique_ptr<IAudioDevice> device = std::make_unique<HeadlessAudioDevice>();
    return device;
}
}  // namespace

IAudioDevice& Audio::Device() noexcept {
    return *Active();
}

void Audio::SetDevice(std::unique_ptr<IAudioDevice> device) {
    if (!device) device = std::make_unique<HeadlessAudioDevice>();
    Active() = std::move(device);
}

}  // namespace Orrery::Engine
