#pragma once
// The proof that a shared level can be won: its own solution played to a win in the real game on the
// headless backend, before the level is kept or played. It runs in the process that asks (the runner,
// the desktop game between two scenes, the web page before the game starts) in a headless app of its
// own, on a save folder of its own that it removes afterwards, so nothing of the asker's is written.
// While it runs it owns the engine's class-wide state (the assets, the save store, the clock): the
// asker's game must be stopped, and started again after it. The work can be done in slices between
// frames (Run), as a page without threads must.
//
// A solution a code carries may only drag the level's own objects ("/Levels/<name>/..."), and must win
// within its "timeLimit" (seconds from the game's start, at most MaxSeconds; MaxSeconds without one).

#include <filesystem>
#include <memory>
#include <string>

#include "game/sharing/LevelFiles.h"
#include "game/sharing/ShareCode.h"

namespace Orrery::Sim {

struct ProofOutcome {
    bool won = false;
    /// Game seconds from the start to the win (or to the end of the proof).
    double seconds = 0.0;
    /// Why the level is refused ("its solution does not win: ..."); empty when it won.
    std::string problem;
};

class LevelProof {
  public:
    static constexpr double MaxSeconds = 600.0;
    static constexpr double FrameTime = 1.0 / 60.0;
    /// The asset path the scene of a shared level is held at while it is proven or played.
    static constexpr const char* ScenePath = "scenes/shared.json";

    /// Puts the level in memory as the only level of the scene `sceneFile` of `assets` (at ScenePath;
    /// the level and its solution at LevelFiles::Shared) and starts the game on it. A level that does not
    /// load or a solution that is not one it may carry ends the proof at once, refused.
    LevelProof(const std::filesystem::path& assets, const Source::SharedLevel& level,
               const std::string& sceneFile = "scenes/game.json");
    ~LevelProof();
    LevelProof(const LevelProof&) = delete;
    LevelProof& operator=(const LevelProof&) = delete;

    /// Plays up to `frames` frames; true once the proof is done.
    bool Run(int frames);
    bool Done() const noexcept;
    /// How far the proof is, 0 to 1 (of the time its solution may take).
    double Progress() const noexcept;
    /// The outcome once Done.
    const ProofOutcome& Outcome() const noexcept;

    /// Proves the level at once.
    static ProofOutcome Prove(const std::filesystem::path& assets, const Source::SharedLevel& level,
                              const std::string& sceneFile = "scenes/game.json");

  private:
    struct Play;
    void Finish(bool won, std::string problem);

    std::unique_ptr<Play> play_;
    Source::LevelFiles files_;
    ProofOutcome outcome_;
    double limit_ = MaxSeconds;
    bool done_ = false;
};

}  // namespace Orrery::Sim
