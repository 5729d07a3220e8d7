#pragma once
// `orrery --record FILE`: writes the player's pointer input during a level's play as an input script
// (docs/sim.md): presses, moves and releases in pixels, timed from the start of play like a solution
// script, so `orrery --replay FILE` or `orrery-sim --autoplay --solution FILE` plays it again. The file
// is written when the level is won and when the app closes.

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace Orrery::Desktop {

class InputRecorder {
  public:
    explicit InputRecorder(std::filesystem::path file) : file_(std::move(file)) {}
    /// Takes the frame's pointer; call at the end of every frame.
    void AfterFrame();
    /// Writes what was recorded; a file that cannot be written is a StorageError naming it.
    void Write();

  private:
    void Step(const char* kind, Engine::Vec2 at, double t);

    std::filesystem::path file_;
    nlohmann::ordered_json events_ = nlohmann::ordered_json::array();
    bool recording_ = false;
    bool written_ = false;
    bool down_ = false;
    double start_ = 0.0;
    Engine::Vec2 last_{0.0f};
};

}  // namespace Orrery::Desktop
