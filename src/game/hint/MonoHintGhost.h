#pragma once
// "Show me": plays the active section's drags from the level's shipped solution as a ghost. A
// translucent copy of each field the solution moves slides along the solution's path, from where the
// solution picks the field up (where the field starts, or where an earlier drag of the script left it)
// to where it lets it go (kept inside the level's rectangle as the level controller keeps a field), and
// the HUD's MonoHintFinger draws a translucent finger on it. The real fields stay where the player left
// them and the game plays on. Playing a hint records it on the level (LevelProgress::RecordHint): its
// next win earns at most two stars. The ghost goes when the section changes, the level restarts or play
// ends. One per game scene.
//
//   {"type": "MonoHintGhost", "ghostAlpha": 0.55, "passes": 2}

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/IResettable.h"
#include "game/hint/HintPath.h"
#include "game/hint/SolutionDrags.h"

namespace Orrery::Source {

class MonoForceField;
class MonoLevelController;

class MonoHintGhost : public Engine::CachedBehaviour, public Engine::ITick, public IResettable {
    ORRERY_TYPE(MonoHintGhost, Engine::CachedBehaviour)

    MonoHintGhost();
    /// The most recently created one (never cleared).
    static MonoHintGhost& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static MonoHintGhost* DefaultOrNull() noexcept { return _default.Get(); }

    /// Opacity of a ghost field against the field's own look.
    float ghostAlpha = 0.55f;
    /// Times the section's drags are shown, one after the other.
    int passes = 2;

    /// The level in play has a solution that moves a field of the active section.
    bool Available();
    /// Starts the ghost from the beginning and records the hint on the level; false (and nothing
    /// recorded) when no hint is available.
    bool Play();
    /// Takes the ghost away.
    void Stop();
    bool Playing() const noexcept { return playing_; }
    /// The ghost's pose now (where, how faded in); faded out when not playing.
    HintPath::Pose Pose() const noexcept;
    /// The moves of the ghost playing (or played last), in world points.
    const HintPath& Path() const noexcept { return path_; }

    void Tick(float dt) override;
    void ResetOnRestart() override { Stop(); }
    void ResetOnGameEnd() override { Stop(); }

  private:
    /// The moves of the active section and the fields they move, worked out once per section.
    void Prepare();
    void LoadDrags(const MonoLevelController& level);
    void ShowGhost(const HintPath::Pose& pose);
    void ClearGhosts();

    std::string dragsLevel_;
    std::vector<SolutionDrag> drags_;
    Engine::Handle<MonoLevelController> preparedLevel_;
    int preparedSection_ = -1;
    std::vector<HintMove> moves_;
    std::vector<Engine::Handle<MonoForceField>> moveFields_;

    HintPath path_;
    float time_ = 0.0f;
    bool playing_ = false;
    /// One ghost object per field moved (under `ghostRoot_`), each with its renderers.
    struct Ghost {
        Engine::Handle<MonoForceField> field;
        Engine::Handle<Engine::SceneObject> object;
        std::vector<Engine::Handle<Engine::Renderer>> renderers;
    };
    std::vector<Ghost> ghosts_;
    Engine::Handle<Engine::SceneObject> ghostRoot_;
    static inline Engine::Handle<MonoHintGhost> _default;
};

}  // namespace Orrery::Source
