/*
 * Writes a whole loop as a list of timed notes, bar by bar: pad, then bass, then bells. Only the
 * bells use chance, and the melody's position carries over from one bar to the next. The order of
 * the random draws is part of the result: adding, removing or moving one changes the notes that
 * follow it for the same seed. Times are in seconds from the start of the loop, and pitches are
 * note numbers until Frequency converts them.
 */
#include "game/feedback/MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/feedback/DataMusicLoop.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {

/// SplitMix64: small, fast and the same everywhere.
class Chance {
  public:
    explicit Chance(std::int32_t seed) : state_(0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(seed)) {}
    /// In [0, 1).
    double Next() noexcept {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53, so
        // the result stays below 1.
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }
    /// In [low, high].
    int Between(int low, int high) noexcept { return low + static_cast<int>(Next() * (high - low + 1)); }

  private:
    std::uint64_t state_;
};

// The % operator keeps the sign of the left side, so the size is added back: Wrap(-1, 5) is (-1 +
// 5) % 5 = 4. The size must be above zero.
int Wrap(int value, int size) noexcept {
    return ((value % size) + size) % size;
}

}  // namespace

float MusicComposer::Frequency(double note) noexcept {
    // Twelve steps double the frequency: note 81 gives 880 Hz and note 57 gives 220 Hz.
    return static_cast<float>(440.0 * std::exp2((note - 69.0) / 12.0));
}

LoopScore MusicComposer::Compose(const DataMusicLoop& recipe) {
    LoopScore score;
    // Tempo is in beats per minute and a bar has four beats: at 80 a beat lasts 0.75 s and a bar 3
    // s.
    const double beat = 60.0 / recipe.tempo;
    const double bar = 4.0 * beat;
    const int bars = std::max(1, recipe.bars);
    score.seconds = bars * bar;
    // The order must match the Instrument enum, because notes refer to these entries by index.
    score.instruments = {
        // A soft organ-like pad that swells in and fades slowly.
        {.harmonics = {1.0f, 0.22f, 0.1f, 0.04f},
         .attack = 1.2f,
         .decay = 3.0f,
         .sustain = 0.7f,
         .release = 1.8f},
        // A round bass, with harmonics a phone's speaker can give.
        {.harmonics = {1.0f, 0.5f, 0.25f, 0.1f},
         .attack = 0.04f,
         .decay = 1.5f,
         .sustain = 0.45f,
         .release = 0.5f},
        // A bell: a quick strike that rings away.
        {.harmonics = {1.0f, 0.45f, 0.12f, 0.06f},
         .attack = 0.004f,
         .decay = 0.55f,
         .sustain = 0.0f,
         .release = 0.9f},
    };
    score.echoSeconds = static_cast<float>(0.75 * beat);
    score.echoFeedback = recipe.echo;
    score.echoMix = 0.35f;
    score.lowpassHz = recipe.brightness;
    score.gain = 0.85f;
    // Without chords or a scale the score keeps its length and instruments but has no notes. This
    // also keeps the remainders below from dividing by zero.
    if (recipe.chords.empty() || recipe.scale.empty()) return score;

    const int size = static_cast<int>(recipe.scale.size());
    // Degrees outside the scale move by octaves. With root 60, bellOctave 1 and scale 0, 2, 4, 7,
    // 9, degree 6 gives 60 + 12 + 2 + 12 = 86 and degree -1 gives 60 + 12 + 9 - 12 = 69.
    // Subtracting the wrapped degree first makes the division exact for negative degrees too.
    auto scaleNote = [&](int degree) {
        return recipe.root + 12 * recipe.bellOctave +
               recipe.scale[static_cast<std::size_t>(Wrap(degree, size))] +
               12 * ((degree - Wrap(degree, size)) / size);
    };
    Chance chance(recipe.seed);
    int degree = size;  // the melody starts on the root, an octave up
    for (int b = 0; b < bars; ++b) {
        const std::vector<int>& chord =
            recipe.chords[static_cast<std::size_t>(b) % recipe.chords.size()].notes;
        // An empty chord makes a silent bar, which draws no chance and leaves the melody where it
        // was.
        if (chord.empty()) continue;
        const double at = b * bar;

        // The pad: each chord note twice, a few cents apart and to either side, overlapping the next bar.
        const float padGain = recipe.pad * 0.5f / std::sqrt(static_cast<float>(chord.size()));
        // The offset of 0.06 of a semitone puts the two copies 6 cents below and above the note,
        // panned left and right. Dividing the gain by the root of the chord's size keeps big
        // chords from growing much louder: four notes get half the gain of one.
        for (const int note : chord)
            for (const int side : {-1, 1})
                score.notes.push_back({.start = at,
                                       .length = bar + 0.25 * beat,
                                       .frequency = Frequency(recipe.root - 12 + note + side * 0.06),
                                       .gain = padGain,
                                       .pan = 0.35f * static_cast<float>(side),
                                       .instrument = Pad});

        // The bass: the chord's root on beats one and three.
        const float bassNote = Frequency(recipe.root - 24 + chord.front());
        // The first note ends 0.2 of a beat before the second starts, so the two do not overlap
        // before their release.
        score.notes.push_back({.start = at,
                               .length = 1.8 * beat,
                               .frequency = bassNote,
                               .gain = recipe.bass,
                               .instrument = Bass});
        score.notes.push_back({.start = at + 2.0 * beat,
                               .length = 1.5 * beat,
                               .frequency = bassNote,
                               .gain = recipe.bass * 0.7f,
                               .instrument = Bass});

        // The bells: eighths, likelier on the beats; on a bar's first beat the melody steps to the chord
        // note nearest to it.
        for (int eighth = 0; eighth < 8; ++eighth) {
            // With a density of 0.5 the chances are 0.75 on eighths 0 and 4, 0.5 on 2 and 6, and
            // 0.3 on the odd ones. From two thirds up, eighths 0 and 4 always sound.
            const double weight = eighth % 4 == 0 ? 1.5 : (eighth % 2 == 0 ? 1.0 : 0.6);
            // A skipped eighth uses one draw and a played one five, so a change of density also
            // changes the later choices.
            if (chance.Next() >= recipe.bellDensity * weight) continue;
            degree = std::clamp(degree + chance.Between(-2, 2), 0, size + 3);
            if (eighth == 0) {
                // Searches outwards and tries the lower side first, so a tie goes down. Octaves
                // are ignored in the match. The result may leave the clamped range until the next
                // step, and with no match the degree stays as it is.
                for (int reach = 0; reach < size; ++reach) {
                    const auto inChord = [&](int d) {
                        const int pitchClass = Wrap(scaleNote(d) - recipe.root, 12);
                        return std::any_of(chord.begin(), chord.end(),
                                           [&](int n) { return Wrap(n, 12) == pitchClass; });
                    };
                    if (inChord(degree - reach)) {
                        degree -= reach;
                        break;
                    }
                    if (inChord(degree + reach)) {
                        degree += reach;
                        break;
                    }
                }
            }
            const float gain = recipe.bells * static_cast<float>(0.7 + 0.3 * chance.Next());
            // Braced initialisers run left to right, so the length is drawn before the pan.
            // Lengths are one to three eighths.
            score.notes.push_back({.start = at + eighth * 0.5 * beat,
                                   .length = chance.Between(1, 3) * 0.5 * beat,
                                   .frequency = Frequency(scaleNote(degree)),
                                   .gain = gain,
                                   .pan = static_cast<float>(chance.Next() - 0.5),
                                   .instrument = Bell});
        }
    }
    return score;
}

}  // namespace Orrery::Source
