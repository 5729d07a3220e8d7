#pragma once
// Plays a LoopScore as a stream, pass after pass, for as long as it is played. Notes ring on across the
// loop's end into the next pass, so the loop joins itself without a seam; from the second pass on every
// pass is the same. Each note is a wavetable voice (an integer phase and one table per instrument) with
// an attack, a decay toward a sustain level and a release; the mix goes through an echo and a gentle
// low-pass. Rendering depends only on the score and the rate, never on how the frames are asked for,
// and allocates nothing: everything is made in Prepare.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/IAudioStream.h"
#include "engine/audio/LoopScore.h"

namespace Orrery::Engine {

class LoopSynth final : public IAudioStream {
  public:
    /// Notes sounding at once, at most; a note beyond them takes the place of the quietest.
    static constexpr int MaxVoices = 48;

    explicit LoopSynth(std::shared_ptr<const LoopScore> score);

    void Prepare(int sampleRate) override;
    void Render(std::span<float> stereo) noexcept override;

    /// Frames in one pass at the prepared rate (0 before Prepare).
    std::int64_t LoopFrames() const noexcept { return loopFrames_; }
    /// Notes sounding now.
    int ActiveVoices() const noexcept;

  private:
    static constexpr int TableBits = 11;
    static constexpr int TableSize = 1 << TableBits;

    struct Envelope {
        float attackStep = 1.0f;
        float decayMul = 1.0f;
        float sustain = 0.0f;
        float releaseMul = 0.0f;
    };
    /// A note as the synth starts it.
    struct Event {
        std::int64_t frame = 0;
        std::int64_t hold = 1;
        std::uint32_t step = 0;
        int instrument = 0;
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
    };
    struct Voice {
        bool active = false;
        bool rising = true;
        const float* table = nullptr;
        const Envelope* envelope = nullptr;
        std::uint32_t phase = 0;
        std::uint32_t step = 0;
        std::int64_t hold = 0;
        float level = 0.0f;
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
    };

    void Start(const Event& event) noexcept;
    void RenderVoices(float* stereo, std::int64_t frames) noexcept;
    void Finish(std::span<float> stereo) noexcept;

    std::shared_ptr<const LoopScore> score_;
    std::int64_t loopFrames_ = 0;
    std::int64_t cursor_ = 0;
    std::size_t nextEvent_ = 0;
    std::vector<Event> events_;
    /// One table of TableSize + 1 samples (the last repeats the first) per instrument.
    std::vector<float> tables_;
    std::vector<Envelope> envelopes_;
    std::array<Voice, MaxVoices> voices_{};
    std::vector<float> echoLeft_, echoRight_;
    std::size_t echoAt_ = 0;
    float lowpass_ = 1.0f;
    float lowLeft_ = 0.0f, lowRight_ = 0.0f;
};

}  // namespace Orrery::Engine
