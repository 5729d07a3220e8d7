#pragma once
// Playback rates of sounds, as the devices take them: within an octave either way, and kept to a cent
// (a hundredth of a semitone, finer than an ear tells apart), so that a device can keep one converted
// copy of a clip per rate it plays.

#include <cmath>

namespace Orrery::Engine {

/// Cents from the clip's own rate: 1200 × log2(pitch), rounded, within -1200..1200; 0 for NaN or a rate
/// that is not positive.
inline int PitchCents(float pitch) noexcept {
    if (!(pitch > 0.0f)) return 0;
    const long cents = std::lround(1200.0 * std::log2(static_cast<double>(pitch)));
    return static_cast<int>(cents < -1200 ? -1200 : (cents > 1200 ? 1200 : cents));
}

/// The rate a number of cents stands for.
inline double PitchOfCents(int cents) noexcept {
    return std::exp2(static_cast<double>(cents) / 1200.0);
}

}  // namespace Orrery::Engine
