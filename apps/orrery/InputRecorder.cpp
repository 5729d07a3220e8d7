/*
 * Turns the live pointer into a timed script, one frame at a time. AfterFrame does nothing until
 * the UI first reports Play; that moment becomes time zero, and from then on Step appends presses,
 * drags and releases to a JSON array in memory. The file is touched only by Write, reached from
 * AfterFrame on a win or called from outside, and written_ lets just the first of those calls
 * through.
 */
#include "InputRecorder.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Desktop {

using namespace Orrery::Engine;

namespace {
double Tenth(double v) {
    return std::round(v * 10.0) / 10.0;
}
}  // namespace

// Appends one event keyed by its kind: a press 1.2346 s into play at (12.34, 40) becomes {"t":
// 1.235, "down": [12.3, 40.0]}. last_ keeps the unrounded position, so AfterFrame compares exact
// values when looking for movement.
void InputRecorder::Step(const char* kind, Vec2 at, double t) {
    events_.push_back(
        {{"t", std::round((t - start_) * 1000.0) / 1000.0}, {kind, {Tenth(at.x), Tenth(at.y)}}});
    last_ = at;
}

void InputRecorder::AfterFrame() {
    const Source::MonoUI* ui = Source::MonoUI::DefaultOrNull();
    if (!ui || written_) return;
    const Source::MonoUI::State state = ui->CurState();
    const double now = Time::Now();
    if (!recording_) {
        if (state != Source::MonoUI::State::Play) return;
        recording_ = true;
        start_ = now;
    }
    const PointerState& p = Input::Pointer();
    if (p.pressed) {
        Step("down", p.position, now);
        down_ = true;
    } else if (down_ && p.held && p.position != last_) {
        Step("move", p.position, now);
    }
    // A release of a press made before play (the start button's) is not the player's.
    if (p.released && down_) {
        Step("up", p.position, now);
        down_ = false;
    }
    // Comes after the release check so that a release in the winning frame still reaches the file.
    if (state == Source::MonoUI::State::Win) Write();
}

void InputRecorder::Write() {
    if (written_) return;
    // Set before the file is opened, so a failed write throws once and later calls return quietly.
    written_ = true;
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    // One step a line, as solution scripts are written.
    out << "{\"events\": [";
    for (std::size_t i = 0; i < events_.size(); ++i)
        out << (i ? ",\n  " : "\n  ") << events_[i].dump();
    out << "\n]}\n";
    // Closing flushes the buffer, so the check below also sees errors that appear only then.
    out.close();
    if (!out) throw StorageError(file_.string() + ": cannot write the recorded input");
    std::printf("orrery: recorded %zu input steps in %s\n", events_.size(), file_.string().c_str());
}

}  // namespace Orrery::Desktop
