#pragma once
// The engine's audio device: the one in the running App's devices (engine/app/Devices.h). The engine
// talks to sound hardware only through it. Only the App installs it, for its own lifetime.

#include "engine/audio/IAudioDevice.h"

namespace Orrery::Engine {

class App;

class Audio {
  public:
    /// The running App's device. Throws EngineError when no App is running.
    static IAudioDevice& Device();
    /// The running App's device, or nullptr, for paths that must not throw: a voice with no device left
    /// is stale, and a stale voice is ignored.
    static IAudioDevice* Active() noexcept;
    /// Multiplies the volume of every sound an AudioSource starts from now on (the player's sound
    /// setting), 0..1; 1 by default.
    static float EffectsVolume() noexcept;
    static void SetEffectsVolume(float volume) noexcept;

  private:
    friend class App;
    /// Makes `device` the engine's (nullptr: none) and returns the one it replaces. Main thread, between
    /// frames; voices of the replaced device go stale.
    static IAudioDevice* SetDevice(IAudioDevice* device) noexcept;
};

}  // namespace Orrery::Engine
