#pragma once
// Haptics through SDL: the rumble of the first game controller that has one, else the first haptic
// device SDL offers (on Android, the phone's vibrator). Devices are looked for again at a pulse when the
// one in use is gone, so a controller plugged in later is found. In the browser the page's vibrate is
// used instead (web/WebHaptics).

#include <memory>
#include <string>

#include "engine/input/Haptics.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace Orrery::Sdl {

class SdlHaptics final : public Engine::IHaptics {
  public:
    /// Starts SDL's game controller and haptic systems; where they cannot start there are no haptics
    /// (one line in the log says why).
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    std::string_view Name() const noexcept override { return name_; }
    bool Available() const noexcept override;
    void Pulse(float strength, int milliseconds) noexcept override;

  private:
    /// Keeps the device in use if it is still there, else opens the first one found; false for none.
    bool Open() noexcept;
    void Close() noexcept;

    bool started_ = false;
    _SDL_GameController* controller_ = nullptr;
    _SDL_Haptic* haptic_ = nullptr;
    std::string name_ = "SDL, no vibration";
};

/// The backend's haptics: the page's vibrate in the browser, SDL's elsewhere.
std::unique_ptr<Engine::IHaptics> OpenHaptics();

}  // namespace Orrery::Sdl
