#pragma once
// A piece of calm music as a recipe: a key, a tempo, a chord for each bar, and how much of each layer
// (a soft pad on the chords, a bass on their roots, a bell melody over them) to play; the notes are made
// from it by MusicComposer, the same notes from the same recipe on every build. Played as a stream
// (LoopSynth): nothing of it is stored but this file.
//
//   {"type": "DataMusicLoop", "tempo": 72, "bars": 8, "root": 62, "scale": [0, 2, 4, 7, 9],
//    "chords": [{"notes": [0, 4, 7, 11]}, {"notes": [-3, 0, 4, 7]}], "seed": 3}

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/LoopScore.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"

namespace Orrery::Source {

class DataMusicLoop : public Engine::Asset, public Engine::IContentCheck {
    ORRERY_TYPE(DataMusicLoop, Engine::Asset)

    struct Chord {
        ORRERY_RECORD(Chord)
        /// Semitones from the key's root; the first is the chord's root, which the bass plays.
        std::vector<int> notes;
    };

    /// Beats per minute; four beats a bar.
    float tempo = 72.0f;
    /// Bars in one pass of the loop.
    int bars = 8;
    /// The key's root as a MIDI note number (60 is middle C).
    int root = 62;
    /// The melody's notes: semitones from the root within an octave, rising.
    std::vector<int> scale{0, 2, 4, 7, 9};
    /// One chord a bar, repeated in order until the loop ends.
    std::vector<Chord> chords;
    /// Picks the melody: another seed, another tune on the same chords.
    std::int32_t seed = 1;
    /// Loudness of the layers, 0..1.
    float pad = 0.5f;
    float bass = 0.35f;
    float bells = 0.3f;
    /// The chance of a bell note on each eighth of a bar, 0..1.
    float bellDensity = 0.35f;
    /// Octaves of the melody above the root.
    int bellOctave = 1;
    /// How much of each echo comes back, 0..0.8.
    float echo = 0.35f;
    /// The highest tones heard, in Hz (a gentle low-pass over the mix).
    float brightness = 3200.0f;

    /// Seconds of one pass.
    double Seconds() const noexcept { return bars * 4.0 * 60.0 / tempo; }
    /// The notes (composed on first use, then kept).
    std::shared_ptr<const Engine::LoopScore> Score() const;

    void CheckContent(Engine::ContentCheck& check) const override;

  private:
    mutable std::shared_ptr<const Engine::LoopScore> score_;
};

}  // namespace Orrery::Source
