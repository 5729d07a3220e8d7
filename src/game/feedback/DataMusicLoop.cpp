/*
 * Turns a music recipe read from content into a score, and checks that the recipe's values are
 * usable. The reflected fields are the recipe; Score hands them to MusicComposer once and shares
 * the outcome with whoever asks. CheckContent tests each range and list and reports a problem
 * under the name of its field.
 */
#include "game/feedback/DataMusicLoop.h"

#include <string>

#include "engine/core/FieldTraits.h"
#include "game/feedback/MusicComposer.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(DataMusicLoop::Chord, "Orrery.Source.DataMusicLoop.Chord") {
    type.Field("notes", &Chord::notes);
}
ORRERY_DEFINE_TYPE(DataMusicLoop, "Orrery.Source.DataMusicLoop") {
    type.Field("tempo", &DataMusicLoop::tempo);
    type.Field("bars", &DataMusicLoop::bars);
    type.Field("root", &DataMusicLoop::root);
    type.Field("scale", &DataMusicLoop::scale);
    type.Field("chords", &DataMusicLoop::chords);
    type.Field("seed", &DataMusicLoop::seed);
    type.Field("pad", &DataMusicLoop::pad);
    type.Field("bass", &DataMusicLoop::bass);
    type.Field("bells", &DataMusicLoop::bells);
    type.Field("bellDensity", &DataMusicLoop::bellDensity);
    type.Field("bellOctave", &DataMusicLoop::bellOctave);
    type.Field("echo", &DataMusicLoop::echo);
    type.Field("brightness", &DataMusicLoop::brightness);
}

// The score is kept after the first call, so a field changed later does not alter the notes. Set
// the recipe fully before asking.
std::shared_ptr<const LoopScore> DataMusicLoop::Score() const {
    if (!score_) score_ = std::make_shared<const LoopScore>(MusicComposer::Compose(*this));
    return score_;
}

namespace {
void InRange(ContentCheck& check, const char* field, double value, double low, double high) {
    // Written as a negated "inside" test so that NaN, which fails every comparison, is reported
    // too. Both bounds are allowed.
    if (!(value >= low && value <= high))
        check.FieldError(field, "must be within " + std::to_string(low) + " and " + std::to_string(high));
}
}  // namespace

void DataMusicLoop::CheckContent(ContentCheck& check) const {
    // Seconds() divides by the tempo, so the lower bound also keeps that divisor from zero. At 72
    // beats a minute, 8 bars last 8 * 4 * 60 / 72, about 26.7 seconds.
    InRange(check, "tempo", tempo, 30.0, 200.0);
    InRange(check, "bars", bars, 1.0, 64.0);
    InRange(check, "root", root, 36.0, 84.0);
    InRange(check, "pad", pad, 0.0, 1.0);
    InRange(check, "bass", bass, 0.0, 1.0);
    InRange(check, "bells", bells, 0.0, 1.0);
    InRange(check, "bellDensity", bellDensity, 0.0, 1.0);
    InRange(check, "bellOctave", bellOctave, -1.0, 3.0);
    InRange(check, "echo", echo, 0.0, 0.8);
    InRange(check, "brightness", brightness, 200.0, 16000.0);
    if (scale.empty()) check.FieldError("scale", "needs at least one note");
    // Each note must be strictly above the one before: {0, 2, 4, 7, 9} passes, {0, 4, 4} fails at
    // its third note. One message is enough for the list, hence the break.
    for (std::size_t i = 0; i < scale.size(); ++i)
        if (scale[i] < 0 || scale[i] > 11 || (i > 0 && scale[i] <= scale[i - 1])) {
            check.FieldError("scale", "notes rise within an octave (0 to 11 semitones from the root)");
            break;
        }
    if (chords.empty()) check.FieldError("chords", "needs at least one chord");
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const std::vector<int>& notes = chords[i].notes;
        bool inRange = true;
        // With the root held to 36 to 84, this keeps chord notes between 12 and 108, inside MIDI's
        // 0 to 127.
        for (const int note : notes)
            inRange = inRange && note >= -24 && note <= 24;
        if (notes.empty() || !inRange)
            check.FieldError("chords", "chord " + std::to_string(i + 1) +
                                           " needs notes within two octaves of the root (-24 to 24)");
    }
}

}  // namespace Orrery::Source
