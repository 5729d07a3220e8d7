#pragma once
// `orrery --record FILE`: writes the player's pointer input during a level's play as an input script
// (docs/sim.md): presses, moves and releases in pixels, timed from the start of play like a solution
// script, so `orrery --replay FILE` or `orrery-sim --autoplay --solution FILE` plays it again. The file
// is written when the level is won and when the app closes, through a temporary file made before play
// (a path that cannot be written is known at once) and renamed over FILE at the end, so a failed write
// (a full disk) never loses an earlier recording.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/storage/AtomicFile.h"

namespace Orrery::Desktop {

class InputRecorder {
  public:
    /// StorageError naming the file when it cannot be written.
    explicit InputRecorder(std::filesystem::path file);
    /// Takes the frame's pointer; call at the end of every frame.
    void AfterFrame();
    /// Writes what was recorded; a file that cannot be written is a StorageError naming it (the file
    /// that was there stays as it was).
    void Write();

  private:
    void Step(const char* kind, Engine::Vec2 at, double t);

    std::filesystem::path file_;
    Engine::AtomicFile::Replacement replacement_;
    nlohmann::ordered_json events_ = nlohmann::ordered_json::array();
    /// Bytes the recorded steps take in the file; recording stops before the script would be longer
    /// than a script may be, so that the file always replays.
    std::size_t bytes_ = 0;
    bool full_ = false;
    bool recording_ = false;
    bool written_ = false;
    bool down_ = false;
    double start_ = 0.0;
    Engine::Vec2 last_{0.0f};
};

}  // namespace Orrery::Desktop
