/*
 * Builds the game's sound effects from arithmetic alone, with no recorded samples. SoundSynth::All
 * describes each sound as one or more voices and hands them to Mix, which has every voice add
 * itself into one shared mono buffer and then lowers the whole buffer if its peak is too high. A
 * voice is a gliding sine with optional harmonics, shaped by an envelope of attack, decay, end
 * fade and tremolo. Nothing is random and no state outlives a call, so the same voice settings
 * give the same samples on each run of a build.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orrery::Tools {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

/// A sine voice whose pitch glides from `from` to `to` Hz (exponentially, as the ear hears pitch) over
/// `seconds`, with a short attack and an exponential decay of `decay` per second; added into `out` from
/// `start` seconds on.
struct Voice {
    // Offset from the beginning of the whole sound, not from the voice before. Voices may overlap:
    // in new_best the second note starts at 0.09 s while the first lasts until 0.16 s.
    double start = 0.0;
    double seconds = 0.1;
    // Must not be zero, as the glide divides by it, and both ends need the same sign for the power
    // to be defined. Equal ends give a steady note.
    double from = 440.0;
    double to = 440.0;
    // Scales the voice after its harmonics are summed, so it is not a ceiling: with gain 0.45,
    // harmonic2 0.35 and harmonic3 0.15, the bound is 0.45 * 1.5 = 0.675.
    double gain = 0.5;
    // The level is multiplied by exp(-decay * t). With the default 8, a voice 0.1 s long has
    // fallen to about 45% by its end; with 55, the value button_press uses, 0.045 s is enough to
    // fall to about 8%.
    double decay = 8.0;
    // Seconds of straight-line rise from silence. With the default 0.004 the rise is a quarter
    // done after 1 ms. The decay already runs meanwhile, so the top is slightly below full level.
    double attack = 0.004;
    /// Depth (0..1) and rate (Hz) of a tremolo.
    double tremoloDepth = 0.0;
    // Has no effect while tremoloDepth is zero.
    double tremoloRate = 0.0;
    /// Relative gain of the second and third harmonics (a brighter, bell-like tone).
    double harmonic2 = 0.0;
    // Zero for both leaves a plain sine.
    double harmonic3 = 0.0;

    // Samples already in the buffer are kept and added to, so voices can be laid over one another
    // in any order. The caller deals with the sum growing too loud.
    void AddTo(std::vector<float>& out) const {
        // Both times are cut down to whole samples.
        const auto first = static_cast<std::size_t>(start * SoundSynth::SampleRate);
        const auto count = static_cast<std::size_t>(seconds * SoundSynth::SampleRate);
        // The buffer only grows, and new samples begin as silence, which also fills any gap before
        // a late voice. A voice that ends early leaves the length alone: new_best is as long as
        // its last note, 0.27 + 0.5 = 0.77 s.
        if (out.size() < first + count) out.resize(first + count, 0.0f);
        // Phase is summed sample by sample because the pitch moves. Computing it as frequency
        // times t would apply the current pitch to all the time already past and bend the glide.
        double phase = 0.0;
        const double ratio = to / from;
        for (std::size_t i = 0; i < count; ++i) {
            // Time since this voice began, so attack, decay and tremolo start afresh for each note
            // wherever it lies in the sound.
            const double t = static_cast<double>(i) / SoundSynth::SampleRate;
            // Runs from 0 to just under 1, so the pitch closes in on `to` as the voice ends.
            const double k = t / seconds;
            // Equal steps of k multiply the pitch by equal factors. For 620 to 150 Hz, halfway
            // gives the geometric mean, about 305 Hz, rather than the 385 Hz of a straight line.
            const double frequency = from * std::pow(ratio, k);
            // The phase has already moved on by the first sample, yet the voice still starts from
            // silence because the attack is zero at t = 0.
            phase += TwoPi * frequency / SoundSynth::SampleRate;
            // Attack, decay, and a 5 ms fade at the end so no voice stops with a click.
            double envelope = std::min(1.0, t / attack) * std::exp(-decay * t);
            // The decay alone may leave plenty to cut off: the teleport voice, with decay 4 over
            // 0.32 s, would still be at about 28% before its tremolo. The factor stays 1 until 5
            // ms before the end, then falls in a straight line, reaching one half at 2.5 ms.
            envelope *= std::min(1.0, (seconds - t) / 0.005);
            // The factor swings between 1 and 1 - tremoloDepth, so tremolo can only make a voice
            // quieter. A depth of 0.6 starts at 0.7 and moves between 1.0 and 0.4.
            if (tremoloDepth > 0.0)
                envelope *= 1.0 - tremoloDepth * 0.5 * (1.0 + std::sin(TwoPi * tremoloRate * t));
            // The harmonics take multiples of the same phase, so they stay at exactly two and
            // three times the pitch throughout a glide.
            const double tone =
                std::sin(phase) + harmonic2 * std::sin(2.0 * phase) + harmonic3 * std::sin(3.0 * phase);
            out[first + i] += static_cast<float>(gain * envelope * tone);
        }
    }
};

// Sums the voices into one mono buffer, which lasts until the latest voice ends. An empty list
// gives an empty buffer.
std::vector<float> Mix(std::initializer_list<Voice> voices) {
    std::vector<float> out;
    for (const Voice& v : voices)
        v.AddTo(out);
    // Peaks at 0.8 at most: loud enough, never clipped.
    float peak = 0.0f;
    // The peak is measured on the finished sum, since overlapping voices may add up or cancel.
    // Absolute values make downward swings count too.
    for (float s : out)
        peak = std::max(peak, std::abs(s));
    // Sounds are only turned down, never up, so a soft one such as button_press, which cannot
    // exceed 0.35 * 1.1 = 0.385, keeps its level beside the others. One factor for the whole
    // buffer preserves the balance between its voices: a peak of 1.0 scales everything by 0.8.
    if (peak > 0.8f)
        for (float& s : out)
            s *= 0.8f / peak;
    return out;
}

}  // namespace

// Synthesizes the whole set anew on each call. The voices name their fields, which must follow the
// order of declaration in Voice; a field left out keeps its default, as in panel_show, whose
// attack is the usual 0.004 s. Gains set the loudness of one sound against another as long as Mix
// does not have to scale it down.
std::vector<SynthSound> SoundSynth::All() {
    std::vector<SynthSound> sounds;
    // A button pressed: a short soft tick.
    sounds.push_back({"button_press", Mix({{.seconds = 0.05,
                                            .from = 1500.0,
                                            .to = 1250.0,
                                            .gain = 0.35,
                                            .decay = 55.0,
                                            .attack = 0.001,
                                            .harmonic2 = 0.1}})});
    // A force field picked up: a small rising bloop.
    sounds.push_back({"field_pick_up", Mix({{.seconds = 0.12,
                                             .from = 380.0,
                                             .to = 640.0,
                                             .gain = 0.45,
                                             .decay = 18.0,
                                             .attack = 0.003,
                                             .harmonic2 = 0.2}})});
    // A force field let go: the bloop falling, a little softer.
    sounds.push_back({"field_drop", Mix({{.seconds = 0.12,
                                          .from = 560.0,
                                          .to = 330.0,
                                          .gain = 0.4,
                                          .decay = 20.0,
                                          .attack = 0.003,
                                          .harmonic2 = 0.2}})});
    // A ball drops into a hole: a falling plop over a low thud.
    sounds.push_back(
        {"ball_hole",
         Mix({{.seconds = 0.24,
               .from = 620.0,
               .to = 150.0,
               .gain = 0.45,
               .decay = 12.0,
               .attack = 0.002,
               .harmonic2 = 0.2},
              {.seconds = 0.12, .from = 110.0, .to = 70.0, .gain = 0.4, .decay = 25.0, .attack = 0.002}})});
    // A ball rolls off the arena: a falling whistle that fades away.
    sounds.push_back({"ball_out", Mix({{.seconds = 0.4,
                                        .from = 880.0,
                                        .to = 260.0,
                                        .gain = 0.4,
                                        .decay = 6.0,
                                        .attack = 0.01,
                                        .tremoloDepth = 0.2,
                                        .tremoloRate = 12.0,
                                        .harmonic2 = 0.1}})});
    // Out of a teleport's exit: the entry's shimmer, sweeping down.
    sounds.push_back({"teleport_out", Mix({{.seconds = 0.28,
                                            .from = 1500.0,
                                            .to = 420.0,
                                            .gain = 0.4,
                                            .decay = 6.0,
                                            .attack = 0.01,
                                            .tremoloDepth = 0.6,
                                            .tremoloRate = 32.0,
                                            .harmonic2 = 0.2}})});
    // A star earned: a bright bell (played higher for the second and third).
    sounds.push_back({"star", Mix({{.seconds = 0.5,
                                    .from = 1046.5,
                                    .to = 1046.5,
                                    .gain = 0.45,
                                    .decay = 7.0,
                                    .attack = 0.002,
                                    .harmonic2 = 0.35,
                                    .harmonic3 = 0.15},
                                   {.seconds = 0.25,
                                    .from = 2093.0,
                                    .to = 2093.0,
                                    .gain = 0.15,
                                    .decay = 16.0,
                                    .attack = 0.002}})});
    // A new best time: a quick fanfare climbing G C E G.
    sounds.push_back({"new_best", Mix({{.start = 0.00,
                                        .seconds = 0.16,
                                        .from = 783.99,
                                        .to = 783.99,
                                        .gain = 0.35,
                                        .decay = 10.0,
                                        .harmonic2 = 0.3},
                                       {.start = 0.09,
                                        .seconds = 0.16,
                                        .from = 1046.5,
                                        .to = 1046.5,
                                        .gain = 0.35,
                                        .decay = 10.0,
                                        .harmonic2 = 0.3},
                                       {.start = 0.18,
                                        .seconds = 0.16,
                                        .from = 1318.5,
                                        .to = 1318.5,
                                        .gain = 0.35,
                                        .decay = 10.0,
                                        .harmonic2 = 0.3},
                                       {.start = 0.27,
                                        .seconds = 0.5,
                                        .from = 1568.0,
                                        .to = 1568.0,
                                        .gain = 0.4,
                                        .decay = 5.0,
                                        .harmonic2 = 0.3,
                                        .harmonic3 = 0.1}})});
    // A panel slides in: a short rising blip.
    sounds.push_back({"panel_show", Mix({{.seconds = 0.12,
                                          .from = 620.0,
                                          .to = 1040.0,
                                          .gain = 0.5,
                                          .decay = 14.0,
                                          .harmonic2 = 0.15}})});
    // A panel goes: the same blip falling.
    sounds.push_back({"panel_hide", Mix({{.seconds = 0.12,
                                          .from = 900.0,
                                          .to = 540.0,
                                          .gain = 0.45,
                                          .decay = 16.0,
                                          .harmonic2 = 0.15}})});
    // A ball drops into its seat: a small bell.
    sounds.push_back({"ball_received", Mix({{.seconds = 0.35,
                                             .from = 1318.5,
                                             .to = 1318.5,
                                             .gain = 0.5,
                                             .decay = 11.0,
                                             .attack = 0.002,
                                             .harmonic2 = 0.3,
                                             .harmonic3 = 0.1},
                                            {.start = 0.0,
                                             .seconds = 0.2,
                                             .from = 1975.5,
                                             .to = 1975.5,
                                             .gain = 0.2,
                                             .decay = 20.0,
                                             .attack = 0.002}})});
    // Gone here, back there: a shimmering sweep up.
    sounds.push_back({"teleport", Mix({{.seconds = 0.32,
                                        .from = 280.0,
                                        .to = 1600.0,
                                        .gain = 0.45,
                                        .decay = 4.0,
                                        .attack = 0.02,
                                        .tremoloDepth = 0.6,
                                        .tremoloRate = 32.0,
                                        .harmonic2 = 0.2}})});
    // A springy throw: a low tone that wobbles up.
    sounds.push_back(
        {"trampoline",
         Mix({{.seconds = 0.34,
               .from = 150.0,
               .to = 420.0,
               .gain = 0.6,
               .decay = 7.0,
               .attack = 0.003,
               .tremoloDepth = 0.35,
               .tremoloRate = 18.0,
               .harmonic2 = 0.25},
              {.seconds = 0.1, .from = 90.0, .to = 60.0, .gain = 0.4, .decay = 25.0, .attack = 0.002}})});
    // A section done: a quick rising arpeggio, C E G C.
    sounds.push_back({"section_complete", Mix({{.start = 0.00,
                                                .seconds = 0.22,
                                                .from = 523.25,
                                                .to = 523.25,
                                                .gain = 0.4,
                                                .decay = 9.0,
                                                .harmonic2 = 0.25},
                                               {.start = 0.08,
                                                .seconds = 0.22,
                                                .from = 659.25,
                                                .to = 659.25,
                                                .gain = 0.4,
                                                .decay = 9.0,
                                                .harmonic2 = 0.25},
                                               {.start = 0.16,
                                                .seconds = 0.22,
                                                .from = 783.99,
                                                .to = 783.99,
                                                .gain = 0.4,
                                                .decay = 9.0,
                                                .harmonic2 = 0.25},
                                               {.start = 0.24,
                                                .seconds = 0.36,
                                                .from = 1046.5,
                                                .to = 1046.5,
                                                .gain = 0.45,
                                                .decay = 6.0,
                                                .harmonic2 = 0.3,
                                                .harmonic3 = 0.1}})});
    // Not yet: two short low notes, the second lower, with a buzz (a locked level tapped).
    sounds.push_back({"refuse", Mix({{.start = 0.00,
                                      .seconds = 0.09,
                                      .from = 311.1,
                                      .to = 311.1,
                                      .gain = 0.45,
                                      .decay = 10.0,
                                      .attack = 0.003,
                                      .tremoloDepth = 0.4,
                                      .tremoloRate = 45.0,
                                      .harmonic2 = 0.3,
                                      .harmonic3 = 0.2},
                                     {.start = 0.11,
                                      .seconds = 0.16,
                                      .from = 233.1,
                                      .to = 220.0,
                                      .gain = 0.45,
                                      .decay = 9.0,
                                      .attack = 0.003,
                                      .tremoloDepth = 0.4,
                                      .tremoloRate = 45.0,
                                      .harmonic2 = 0.3,
                                      .harmonic3 = 0.2}})});
    // The entries are in the order they were pushed, each a name with its finished samples.
    // Lengths differ, from 0.05 s for button_press to 0.77 s for new_best.
    return sounds;
}

}  // namespace Orrery::Tools
