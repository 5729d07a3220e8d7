/*
 * Turns a score's notes into stereo sound with an echo and a low-pass. Prepare does the costly
 * work: it builds a wavetable and envelope factors for each instrument, and a list of events
 * sorted by frame. Render walks that list with cursor_, calls Start when an event is due and
 * RenderVoices for the stretch up to the next one, then puts the whole buffer through Finish.
 * Voices, echo lines and filter state carry over between calls. Until Prepare has run, Render
 * gives silence.
 */
#include "engine/audio/LoopSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {

// The phase is a 32-bit fraction of one cycle: its top 11 bits pick one of 2048 table samples, its
// low 21 bits say how far to go toward the next. The 11 has to equal TableBits.
constexpr int PhaseShift = 32 - 11;
constexpr std::uint32_t FractionMask = (1u << PhaseShift) - 1u;
constexpr float FractionScale = 1.0f / static_cast<float>(1u << PhaseShift);
/// A released note this quiet (-80 dB) has ended.
constexpr float Silent = 1e-4f;

std::int64_t Frames(double seconds, int rate) noexcept {
    return static_cast<std::int64_t>(std::llround(seconds * rate));
}

}  // namespace

// Refusing a null score here lets the other methods use score_ unchecked.
LoopSynth::LoopSynth(std::shared_ptr<const LoopScore> score) : score_(std::move(score)) {
    if (!score_) throw EngineError("LoopSynth: no score");
}

void LoopSynth::Prepare(int sampleRate) {
    const LoopScore& score = *score_;
    const int rate = sampleRate > 0 ? sampleRate : 1;
    // At least one frame: the modulo below divides by this, and Render must move forward on each
    // turn.
    loopFrames_ = std::max<std::int64_t>(1, Frames(score.seconds, rate));
    cursor_ = 0;
    nextEvent_ = 0;
    // Voices point into tables_ and envelopes_, so they are dropped before those are rebuilt.
    voices_ = {};

    const std::size_t instruments = std::max<std::size_t>(1, score.instruments.size());
    tables_.assign(instruments * (TableSize + 1), 0.0f);
    envelopes_.assign(instruments, Envelope{});
    for (std::size_t i = 0; i < score.instruments.size(); ++i) {
        const LoopInstrument& instrument = score.instruments[i];
        float* table = &tables_[i * (TableSize + 1)];
        float peak = 0.0f;
        for (int k = 0; k < TableSize; ++k) {
            double v = 0.0;
            for (std::size_t h = 0; h < instrument.harmonics.size(); ++h)
                v += instrument.harmonics[h] *
                     std::sin(2.0 * std::numbers::pi * static_cast<double>((h + 1) * k) / TableSize);
            table[k] = static_cast<float>(v);
            peak = std::max(peak, std::abs(table[k]));
        }
        // A table with no peak, such as one without harmonics, stays silent instead of dividing by
        // zero.
        for (int k = 0; k < TableSize; ++k)
            table[k] = peak > 0.0f ? table[k] / peak : 0.0f;
        // Interpolation from sample 2047 reads sample 2048, which must be the start of the cycle
        // again.
        table[TableSize] = table[0];
        Envelope& e = envelopes_[i];
        e.attackStep = 1.0f / static_cast<float>(std::max<std::int64_t>(1, Frames(instrument.attack, rate)));
        // Applied once per frame, this shrinks the distance to the sustain level by e over `decay`
        // seconds. With no decay time the level drops to sustain in one frame.
        e.decayMul = instrument.decay > 0.0f
                         ? static_cast<float>(std::exp(-1.0 / (static_cast<double>(instrument.decay) * rate)))
                         : 0.0f;
        e.sustain = std::clamp(instrument.sustain, 0.0f, 1.0f);
        // With a release of 0.5 s, a level of 1 falls to 0.001 after 0.5 s and below Silent after
        // about 0.67 s, which is when the voice is freed.
        e.releaseMul = instrument.release > 0.0f
                           ? static_cast<float>(
                                 std::exp(std::log(1e-3) / (static_cast<double>(instrument.release) * rate)))
                           : 0.0f;
    }

    events_.clear();
    events_.reserve(score.notes.size());
    for (const LoopNote& note : score.notes) {
        // Start indexes the tables without a check, so notes with an unknown instrument are left
        // out here.
        if (note.instrument < 0 || static_cast<std::size_t>(note.instrument) >= score.instruments.size())
            continue;
        Event e;
        // The second modulo folds negative starts too: in an 8 s loop, a start of 9 s becomes 1 s
        // and -1 s becomes 7 s.
        e.frame = ((Frames(note.start, rate) % loopFrames_) + loopFrames_) % loopFrames_;
        e.hold = std::max<std::int64_t>(1, Frames(note.length, rate));
        const double cycles = std::clamp(static_cast<double>(note.frequency) / rate, 0.0, 0.5);
        // A full cycle is 2^32, so 440 Hz at 48000 frames per second gives a step of 39370534. The
        // clamp to half a cycle per frame keeps the step within 32 bits.
        e.step = static_cast<std::uint32_t>(std::llround(cycles * 4294967296.0));
        e.instrument = note.instrument;
        // Equal-power panning.
        const double angle = (std::clamp(note.pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
        // The angle runs from 0 (left) to a quarter turn (right). In the centre both sides get
        // about 0.707 of the gain, so the summed power stays the same across the pan range.
        e.gainLeft = static_cast<float>(note.gain * std::cos(angle));
        e.gainRight = static_cast<float>(note.gain * std::sin(angle));
        events_.push_back(e);
    }
    // Render takes events strictly in frame order. Stability keeps notes of the same frame in
    // score order, so they claim voices the same way in each pass.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });

    // The delay is the length of the echo lines; zero length switches the echo off in Finish.
    const std::int64_t echo =
        score.echoSeconds > 0.0f ? std::max<std::int64_t>(1, Frames(score.echoSeconds, rate)) : 0;
    echoLeft_.assign(static_cast<std::size_t>(echo), 0.0f);
    echoRight_.assign(static_cast<std::size_t>(echo), 0.0f);
    echoAt_ = 0;
    // Share of the gap to the input that the filter closes per frame; 1 passes the input through
    // unchanged.
    lowpass_ = score.lowpassHz > 0.0f
                   ? static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * score.lowpassHz / rate))
                   : 1.0f;
    lowLeft_ = lowRight_ = 0.0f;
}

int LoopSynth::ActiveVoices() const noexcept {
    int n = 0;
    for (const Voice& v : voices_)
        n += v.active ? 1 : 0;
    return n;
}

void LoopSynth::Start(const Event& event) noexcept {
    // A free voice, else the quietest one.
    Voice* voice = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.active) {
            voice = &v;
            break;
        }
        // Reached only while the voices seen so far are all active, so a free voice further on
        // still wins over the quietest.
        if (v.level < voice->level) voice = &v;
    }
    const auto instrument = static_cast<std::size_t>(event.instrument);
    voice->active = true;
    voice->rising = true;
    voice->table = &tables_[instrument * (TableSize + 1)];
    voice->envelope = &envelopes_[instrument];
    voice->phase = 0;
    voice->step = event.step;
    voice->hold = event.hold;
    voice->level = 0.0f;
    voice->gainLeft = event.gainLeft;
    voice->gainRight = event.gainRight;
}

void LoopSynth::RenderVoices(float* stereo, std::int64_t frames) noexcept {
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const float* table = v.table;
        const Envelope& e = *v.envelope;
        std::uint32_t phase = v.phase;
        float level = v.level;
        std::int64_t hold = v.hold;
        bool rising = v.rising;
        for (std::int64_t i = 0; i < frames; ++i) {
            const std::uint32_t at = phase >> PhaseShift;
            const float fraction = static_cast<float>(phase & FractionMask) * FractionScale;
            const float tone = table[at] + (table[at + 1] - table[at]) * fraction;
            // Unsigned overflow is the wrap to the next cycle.
            phase += v.step;
            // The hold includes the attack. A note shorter than its attack is released from the
            // level it has reached: halfway through, from about 0.5.
            if (hold > 0) {
                --hold;
                if (rising) {
                    level += e.attackStep;
                    if (level >= 1.0f) {
                        level = 1.0f;
                        rising = false;
                    }
                } else {
                    level = e.sustain + (level - e.sustain) * e.decayMul;
                }
            } else {
                level *= e.releaseMul;
                // Ends on the sample it falls silent, however the frames were asked for.
                if (level < Silent) {
                    v.active = false;
                    break;
                }
            }
            const float sample = tone * level;
            stereo[2 * i] += sample * v.gainLeft;
            stereo[2 * i + 1] += sample * v.gainRight;
        }
        v.phase = phase;
        v.level = level;
        v.hold = hold;
        v.rising = rising;
    }
}

// Runs sample by sample on state kept in members, so splitting a buffer differently gives the same
// result.
void LoopSynth::Finish(std::span<float> stereo) noexcept {
    const LoopScore& score = *score_;
    const std::size_t echo = echoLeft_.size();
    // Staying below 1 makes the echoes die away, as each crossing between the lines multiplies by
    // this.
    const float feedback = std::clamp(score.echoFeedback, 0.0f, 0.9f);
    const float mix = score.echoMix;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        float left = stereo[i];
        float right = stereo[i + 1];
        if (echo > 0) {
            // Ping-pong: the notes go into the left line, each line feeds the other.
            const float fromLeft = echoLeft_[echoAt_];
            const float fromRight = echoRight_[echoAt_];
            // Both old values are read before this overwrites them. With feedback 0.5, a note's
            // mono sum is heard on the left after one delay, on the right at half strength after
            // two, and on the left at a quarter after three.
            echoLeft_[echoAt_] = (left + right) * 0.5f + fromRight * feedback;
            echoRight_[echoAt_] = fromLeft * feedback;
            echoAt_ = echoAt_ + 1 == echo ? 0 : echoAt_ + 1;
            left += fromLeft * mix;
            right += fromRight * mix;
        }
        lowLeft_ += (left - lowLeft_) * lowpass_;
        lowRight_ += (right - lowRight_) * lowpass_;
        stereo[i] = lowLeft_ * score.gain;
        stereo[i + 1] = lowRight_ * score.gain;
    }
}

void LoopSynth::Render(std::span<float> stereo) noexcept {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    if (loopFrames_ == 0) return;
    const auto frames = static_cast<std::int64_t>(stereo.size() / 2);
    std::int64_t done = 0;
    while (done < frames) {
        while (nextEvent_ < events_.size() && events_[nextEvent_].frame == cursor_)
            Start(events_[nextEvent_++]);
        // Stopping exactly at the next event or the loop's end is what lets the equality test
        // above catch each event; the cursor can't jump past one.
        const std::int64_t until = nextEvent_ < events_.size() ? events_[nextEvent_].frame : loopFrames_;
        const std::int64_t n = std::min(frames - done, until - cursor_);
        RenderVoices(stereo.data() + 2 * done, n);
        done += n;
        cursor_ += n;
        // Only the position is reset. Voices keep sounding, which carries ringing notes into the
        // next pass.
        if (cursor_ == loopFrames_) {
            cursor_ = 0;
            nextEvent_ = 0;
        }
    }
    Finish(stereo);
}

}  // namespace Orrery::Engine
