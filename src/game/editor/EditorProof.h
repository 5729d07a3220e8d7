#pragma once
// "Prove": finds a solution of a level made in the editor, as the game's solver would, in the play
// model (PlayModel.h), so it runs in the game itself, a slice between frames (the web build has no
// threads). Section by section, with the moves found for the ones before in front, it tries no drag at
// all and one drag of each of the section's fields to every point of the solver's grid (DragGrid.h), and
// keeps the one that completes the section soonest. The moves found are then played late, by the par
// rule (ParRule.h), for the level's par. A section that no move completes is named, as is one holding a
// piece the model does not play (a teleport, a trampoline, a forwarder).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/editor/EditorLevel.h"
#include "game/levelgen/PieceLibrary.h"

namespace Orrery::Source {

struct ProofResult {
    bool proven = false;
    /// The par the late replays give (seconds), when proven.
    int par = 0;
    /// The solution script (docs/sim.md), for the hint's ghost and for orrery-sim, when proven.
    std::string solutionText;
    /// The section it could not solve (0-based), or -1.
    int failedSection = -1;
    /// Why not, for the player: "Section 2: no drag of a field completes it".
    std::string why;
};

class EditorProof {
  public:
    /// Proves `level` as the level object `levelName` of the scene (the solution's drags name it).
    EditorProof(const EditorLevel& level, const PieceLibrary& pieces, std::string levelName);
    ~EditorProof();
    EditorProof(const EditorProof&) = delete;
    EditorProof& operator=(const EditorProof&) = delete;

    /// Goes on while `goOn()` says so (asked after every few frames of a run played); true once done.
    bool Work(const std::function<bool()>& goOn);
    bool Done() const noexcept;
    /// How much of the search is done, 0 to 1, for a progress bar.
    float Progress() const noexcept;
    /// The result; EngineError before it is done.
    const ProofResult& Result() const;

    /// Proves at once.
    static ProofResult Prove(const EditorLevel& level, const PieceLibrary& pieces, std::string levelName);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Orrery::Source
