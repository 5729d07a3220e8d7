/*
 * Turns each frame's pointer state into timed down, move and up steps and saves them as one JSON
 * script. AfterFrame waits for the UI's Play state, takes that moment as time zero and passes
 * changes to Step, which rounds them and keeps the total within the script size limit. Write joins
 * the steps and commits them once, after which nothing more is recorded.
 */
#include "InputRecorder.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "InputScript.h"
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
// Room for the script's opening and closing around its steps.
constexpr std::size_t frameBytes = 32;
}  // namespace

// The replacement is built from file_, since the parameter has been moved from by then; file_ must
// stay declared before replacement_.
InputRecorder::InputRecorder(std::filesystem::path file) : file_(std::move(file)), replacement_(file_) {}

void InputRecorder::Step(const char* kind, Vec2 at, double t) {
    if (full_) return;
    nlohmann::ordered_json step = {{"t", std::round((t - start_) * 1000.0) / 1000.0},
                                   {kind, {Tenth(at.x), Tenth(at.y)}}};
    // The first step has no comma before it, so the count runs one byte high, never low.
    const std::size_t size = step.dump().size() + 4;  // and ",\n  "
    if (bytes_ + size + frameBytes > Sim::InputScript::maxBytes) {
        // Stays set, so a shorter step cannot slip in after a dropped one.
        full_ = true;
        std::fprintf(stderr, "orrery: %s: the recording is full (%zu bytes); later input is not recorded\n",
                     file_.string().c_str(), Sim::InputScript::maxBytes);
        return;
    }
    bytes_ += size;
    events_.push_back(std::move(step));
    // Kept unrounded, to compare exactly with the next frame's position.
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
    // Comes after the release is taken, so the winning "up" is in the file.
    if (state == Source::MonoUI::State::Win) Write();
}

void InputRecorder::Write() {
    if (written_) return;
    // Set before the commit, so a failed write is not tried again.
    written_ = true;
    // One step a line, as solution scripts are written.
    std::string text = "{\"events\": [";
    for (std::size_t i = 0; i < events_.size(); ++i)
        text += (i ? ",\n  " : "\n  ") + events_[i].dump();
    text += "\n]}\n";
    try {
        replacement_.Commit(text);
    } catch (const StorageError& e) {
        throw StorageError(file_.string() + ": cannot write the recorded input (" + e.what() +
                           "); the file that was there is kept");
    }
    std::printf("orrery: recorded %zu input steps in %s\n", events_.size(), file_.string().c_str());
}

}  // namespace Orrery::Desktop
