#pragma once
// How a music recipe (DataMusicLoop) becomes notes: a pad holding each bar's chord, a bass on the
// chord's root, and a bell melody that wanders the scale and leans on the chord's notes on the strong
// beats. Chance comes from the recipe's seed through a generator of its own, so a recipe gives the same
// notes on every build; nothing else in the game draws from it.

#include "engine/audio/LoopScore.h"

namespace Orrery::Source {

class DataMusicLoop;

class MusicComposer {
  public:
    MusicComposer() = delete;
    /// The instruments of every piece, by index in the score.
    enum Instrument : int { Pad = 0, Bass = 1, Bell = 2 };

    static Engine::LoopScore Compose(const DataMusicLoop& recipe);
    /// The frequency of MIDI note `note` (69 is A at 440 Hz).
    static float Frequency(double note) noexcept;
};

}  // namespace Orrery::Source
