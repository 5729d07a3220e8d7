#pragma once
// The runner's trace: one JSON object per line, each with "t" (game seconds), "frame" and "type".
// Types: analytics, ui_state, section, pips, drag, ball_spawned, ball_removed, ball_counted, score,
// result, teaching, pause, log, summary (docs/sim.md).

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Object.h"

namespace Orrery::Engine {
class Scene;
}
namespace Orrery::Source {
class MonoForceField;
class MonoPlayerController;
class MonoTeachingCue;
}  // namespace Orrery::Source

namespace Orrery::Sim {

class Trace {
  public:
    /// Writes to `out` (not owned; kept open by the caller).
    explicit Trace(std::FILE* out) : out_(out) {}
    /// Subscribes to the game's notifications; call once the game has started.
    void Connect();
    void Disconnect();
    void Write(std::string_view type, nlohmann::json fields);
    /// Writes what is watched rather than announced (the score, a win's result, a dragged field let go);
    /// call after every frame.
    void Frame(Engine::Scene& scene);

    int LevelsWon() const noexcept { return levelsWon_; }
    int BallsSpawned() const noexcept { return ballsSpawned_; }
    /// True once a line could not be written whole.
    bool WriteFailed() const noexcept { return writeFailed_; }

  private:
    std::FILE* out_;
    int logSink_ = 0;
    int levelsWon_ = 0;
    int ballsSpawned_ = 0;
    bool writing_ = false;
    bool writeFailed_ = false;
    int score_ = 0;
    int results_ = 0;
    Engine::Handle<Source::MonoPlayerController> player_;
    Engine::Handle<Source::MonoForceField> dragging_;
    Engine::Handle<Source::MonoTeachingCue> cue_;
};

}  // namespace Orrery::Sim
