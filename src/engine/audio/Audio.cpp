#include "engine/audio/Audio.h"

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {
IAudioDevice*& Installed() noexcept {
    static IAudioDevice* device = nullptr;
    return device;
}
}  // namespace

IAudioDevice& Audio::Device() {
    IAudioDevice* device = Installed();
    if (!device) throw EngineError("audio: no audio device, because no App is running");
    return *device;
}

IAudioDevice* Audio::Active() noexcept {
    return Installed();
}

IAudioDevice* Audio::SetDevice(IAudioDevice* device) noexcept {
    IAudioDevice* previous = Installed();
    Installed() = device;
    return previous;
}

}  // namespace Orrery::Engine
