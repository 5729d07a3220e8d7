#pragma once
// Runs the editor's "Prove" in the game, between frames: every frame it goes on with the proof for a
// slice of wall-clock time (`sliceMilliseconds`, or the work slice the headless runner sets), so the
// editor stays responsive while its progress bar fills, in the web build too, which has no threads.

#include <memory>
#include <optional>
#include <string>

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "game/editor/EditorProof.h"

namespace Orrery::Source {

class MonoEditorProver : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoEditorProver, Engine::CachedBehaviour)

    /// Wall-clock milliseconds of each frame the proof may take.
    float sliceMilliseconds = 4.0f;

    MonoEditorProver();
    ~MonoEditorProver() override;

    /// Starts proving `level` as the scene's level object `levelName`; a proof under way is dropped.
    void Prove(const EditorLevel& level, const std::string& levelName);
    /// Drops the proof under way (the level was edited, the editor closed).
    void Cancel() noexcept;
    /// A proof is under way.
    bool Busy() const noexcept { return proof_ != nullptr; }
    /// The proof under way's progress, 0 to 1 (1 once done).
    float Progress() const noexcept;
    /// The last proof's result, once it is done; nothing while one is under way or none was asked for.
    const std::optional<ProofResult>& Result() const noexcept { return result_; }

    void Tick(float dt) override;

  protected:
    void Setup() override;

  private:
    PieceLibrary pieces_;
    std::unique_ptr<EditorProof> proof_;
    std::optional<ProofResult> result_;
};

}  // namespace Orrery::Source
