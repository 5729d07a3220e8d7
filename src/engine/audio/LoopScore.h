#pragma once
// A loop of music as notes: what LoopSynth plays, over and over, as a stream. Plain data, made by a
// composer (the game's music recipes) and shared, read-only, by every synth that plays it.

#include <vector>

namespace Orrery::Engine {

/// How one kind of note sounds: a tone of harmonics and the envelope that shapes each note.
struct LoopInstrument {
    /// Amplitudes of the harmonics, the fundamental first; the tone is scaled to a peak of 1.
    std::vector<float> harmonics{1.0f};
    /// Seconds from silence to the peak.
    float attack = 0.01f;
    /// Seconds in which the level falls by a factor e toward `sustain` after the peak.
    float decay = 1.0f;
    /// The level (0..1 of the peak) a held note settles at.
    float sustain = 0.0f;
    /// Seconds from the note's end to silence (-60 dB).
    float release = 0.5f;
};

struct LoopNote {
    /// Seconds into the loop; a note past the loop's end starts that much into the next pass.
    double start = 0.0;
    /// Seconds held before the release (the attack is part of it).
    double length = 0.5;
    float frequency = 440.0f;
    float gain = 0.5f;
    /// -1 (left) to 1 (right).
    float pan = 0.0f;
    /// Index into the score's instruments.
    int instrument = 0;
};

struct LoopScore {
    /// Length of one pass.
    double seconds = 8.0;
    std::vector<LoopInstrument> instruments;
    std::vector<LoopNote> notes;
    /// An echo that bounces between the channels: its delay, how much of each echo comes back (0..0.9),
    /// and how loud the echoes are beside the notes.
    float echoSeconds = 0.0f;
    float echoFeedback = 0.0f;
    float echoMix = 0.0f;
    /// Brightness: a gentle low-pass at this many Hz over the whole mix (0: none).
    float lowpassHz = 0.0f;
    /// The whole mix's gain.
    float gain = 1.0f;
};

}  // namespace Orrery::Engine
