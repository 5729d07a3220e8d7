/*
 * Keeps pulses in a ring indexed by a running count, and copies them out oldest first.
 */
#include "backends/headless/HeadlessHaptics.h"

namespace Orrery::Headless {

void HeadlessHaptics::Pulse(float strength, int milliseconds) noexcept {
    pulses_[count_ % Kept] = {strength, milliseconds};
    ++count_;
}

std::vector<HeadlessHaptics::PulseRecord> HeadlessHaptics::Pulses() const {
    std::vector<PulseRecord> out;
    const std::size_t kept = count_ < Kept ? count_ : Kept;
    // After 130 pulses with 128 kept, this runs from 2 to 129.
    for (std::size_t i = count_ - kept; i < count_; ++i)
        out.push_back(pulses_[i % Kept]);
    return out;
}

}  // namespace Orrery::Headless
