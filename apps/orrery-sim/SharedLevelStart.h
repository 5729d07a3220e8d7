#pragma once
// Starting the game on a shared level, as the desktop game and the web page do before their game starts:
// the code is read and its level proven (LevelProof); a proven level is then played as the game's only
// level, on a save folder of its own inside the player's ("shared/"), so that the player's progress is
// never touched (their preferences are copied in: the game sounds and reads as they set it). A refused
// code starts the game on its own levels, with a notice for the share panel (ShareHost::LeaveNotice).
// The proof can run in slices between frames (Run).

#include <filesystem>
#include <memory>
#include <string>

#include "LevelProof.h"
#include "game/core/GameBoot.h"

namespace Orrery::Sim {

class SharedLevelStart {
  public:
    /// Reads `code` (a code, or a link to the game) and starts proving its level; the engine's state is
    /// the proof's until it is done (no game may run meanwhile).
    SharedLevelStart(const std::filesystem::path& assets, const std::string& code);
    ~SharedLevelStart();
    SharedLevelStart(const SharedLevelStart&) = delete;
    SharedLevelStart& operator=(const SharedLevelStart&) = delete;

    /// Plays up to `frames` frames of the proof; true once it is done.
    bool Run(int frames);
    bool Done() const noexcept;
    /// How far the proof is, 0 to 1.
    double Progress() const noexcept;
    bool Proven() const noexcept { return proven_; }
    /// Why the code was refused, in full ("" when it was not).
    const std::string& Problem() const noexcept { return problem_; }

    /// The options to start the game with once Done: the shared level's scene and save folder when it is
    /// proven (and ShareHost told which level plays), `own` otherwise (and the refusal's notice left).
    Source::GameBootOptions Boot(const Source::GameBootOptions& own) const;

  private:
    void Finish();

    Source::SharedLevel level_;
    std::unique_ptr<LevelProof> proof_;
    std::string problem_;
    std::string noticeKey_;
    bool proven_ = false;
};

}  // namespace Orrery::Sim
