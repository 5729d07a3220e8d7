#pragma once
// The haptics stand-in: vibrates nothing and records every pulse asked of it, for tests to read. It says
// it is available unless told otherwise, so code that asks first can be tried both ways.

#include <cstddef>
#include <vector>

#include "backends/headless/RecentRecords.h"
#include "engine/input/Haptics.h"

namespace Orrery::Headless {

class HeadlessHaptics final : public Engine::IHaptics {
  public:
    struct PulseRecord {
        float strength = 0.0f;
        int milliseconds = 0;
    };
    /// Pulses kept (the oldest go first).
    static constexpr std::size_t Kept = 128;

    std::string_view Name() const noexcept override { return "headless"; }
    bool Available() const noexcept override { return available_; }
    void SetAvailable(bool available) noexcept { available_ = available; }
    /// Recorded whether available or not: what was asked is what a test checks.
    void Pulse(float strength, int milliseconds) noexcept override { pulses_.Add({strength, milliseconds}); }

    /// The last pulses (at most Kept), oldest first. Allocates: for tests.
    std::vector<PulseRecord> Pulses() const { return pulses_.Items(); }
    std::size_t Count() const noexcept { return pulses_.Count(); }
    void Clear() noexcept { pulses_.Clear(); }

  private:
    RecentRecords<PulseRecord, Kept> pulses_;
    bool available_ = true;
};

}  // namespace Orrery::Headless
