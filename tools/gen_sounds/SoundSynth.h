#pragma once
// The game's sound effects, made from a few sine voices with pitch glides and decaying envelopes. Every
// effect is a pure function of its recipe, so the same build writes the same samples every time.

#include <string>
#include <vector>

namespace Orrery::Tools {

/// One generated effect: its file name (without ".wav") and mono samples in [-1, 1].
struct SynthSound {
    std::string name;
    std::vector<float> samples;
};

class SoundSynth {
  public:
    /// Samples per second of every effect (small files, plenty for short effects on a phone speaker).
    static constexpr int SampleRate = 22050;

    /// Every effect the game uses, by the name of its file.
    static std::vector<SynthSound> All();
};

}  // namespace Orrery::Tools
