#pragma once
// The active audio device. The engine talks to sound hardware only through it; the headless device is
// active until the application installs another (the desktop app installs SDL_mixer's, or keeps the
// headless one when no sound device opens).

#include <memory>

#include "engine/audio/IAudioDevice.h"

namespace Orrery::Engine {

class Audio {
  public:
    /// The active device (a headless device unless one was set). Lives until replaced.
    static IAudioDevice& Device() noexcept;
    /// Makes `device` the active one (nullptr: a new headless device). The old device is destroyed with
    /// its sounds; voices it handed out go stale. Main thread, between frames.
    static void SetDevice(std::unique_ptr<IAudioDevice> device);
    /// Multiplies the volume of every sound an AudioSource starts from now on (the player's sound
    /// setting), 0..1; 1 by default.
    static float EffectsVolume() noexcept;
    static void SetEffectsVolume(float volume) noexcept;
};

}  // namespace Orrery::Engine
