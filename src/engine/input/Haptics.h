#pragma once
// Short vibrations where the device has them: a phone's motor, a game controller's rumble, a browser's
// vibrate. The engine's haptics are the running App's (engine/app/Devices.h); without any, or on a
// device that has none, a pulse is felt by no one and costs nothing.

#include <string_view>

namespace Orrery::Engine {

class App;

class IHaptics {
  public:
    virtual ~IHaptics() = default;
    /// Short description for log lines ("headless", "SDL rumble on a game controller").
    virtual std::string_view Name() const noexcept = 0;
    /// Whether there is something to vibrate now.
    virtual bool Available() const noexcept = 0;
    /// One vibration of `strength` (0..1) lasting `milliseconds`; nothing where none can be felt.
    virtual void Pulse(float strength, int milliseconds) noexcept = 0;
};

class Haptics {
  public:
    /// The running App's haptics, or nullptr.
    static IHaptics* Active() noexcept;
    /// Pulses the running App's haptics, if it has any.
    static void Pulse(float strength, int milliseconds) noexcept;

  private:
    friend class App;
    /// Makes `haptics` the engine's (nullptr: none) and returns the one it replaces.
    static IHaptics* SetDevice(IHaptics* haptics) noexcept;
};

}  // namespace Orrery::Engine
