#pragma once
// Haptics in the browser: the page's navigator.vibrate, where the browser has it (phones' browsers
// mostly; it takes a duration only, so a pulse's strength is not felt).

#include "engine/input/Haptics.h"

namespace Orrery::Sdl::Web {

class WebHaptics final : public Engine::IHaptics {
  public:
    std::string_view Name() const noexcept override { return "the page's vibrate"; }
    bool Available() const noexcept override;
    void Pulse(float strength, int milliseconds) noexcept override;
};

}  // namespace Orrery::Sdl::Web
