#pragma once
// The game's scene layer: starts the game's services, holds the levels, decides which level is played,
// and restarts or advances the endless level cycle (the level being played is saved). Carries the run
// flags every level object reads (Playing, PlayerWon) and a global animation speed.

#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Delegate.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Layer.h"
#include "engine/render/Material.h"
#include "game/core/IResettable.h"

namespace Orrery::Source {

class MonoLevelController;

class LayerDefault : public Engine::Layer {
    ORRERY_TYPE(LayerDefault, Engine::Layer)

    struct Level {
        ORRERY_RECORD(Level)
        /// Sky shown while this level is played.
        Engine::Handle<Engine::Material> skybox;
        /// The level's root behaviour; its object is the level.
        Engine::Handle<MonoLevelController> levelCtrl;
    };

    static constexpr const char* SaveKeyLastLevelIndex = "LastLevelIndex";

    explicit LayerDefault(Engine::Scene& scene);
    static LayerDefault& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static LayerDefault* DefaultOrNull() noexcept { return _default.Get(); }

    bool _EditorChooseLevel = false;
    int _EditorCurLevelIndex = 0;
    /// The levels in play order (at least one); taken from the scene's LayerLevels at Setup.
    std::vector<Level> levels;
    /// Raised after every assignment of AnimSpeedGlobal.
    Engine::Event<> OnAnimationGlobalSpeedChanged;

    Level& CurLevel() { return levels.at(static_cast<std::size_t>(curLevelIndex)); }
    int CurLevelIndex() const noexcept { return curLevelIndex; }
    /// The hook for starting a level out of the cycle's order (LevelEntry): the level the next Restart
    /// plays. Reports, saves and shows nothing; Restart's rules apply to it as to a loaded index.
    void SetCurLevelIndex(int levelIndex) noexcept { curLevelIndex = levelIndex; }

    bool Playing() const noexcept { return playing; }
    void SetPlaying(bool value) noexcept { playing = value; }
    bool PlayerWon() const noexcept { return playerWon; }
    /// True first reports the level as complete (1-based number), then stores it.
    void SetPlayerWon(bool value);
    float AnimSpeedGlobal() const noexcept { return animSpeedGlobal; }
    void SetAnimSpeedGlobal(float value);

    void Setup() override;
    /// Starts or restarts the current level, advancing first after a win.
    void Restart();
    /// Plays level `levelIndex` (0-based) from its start, reported as a level start; the cycle goes on
    /// from there. EngineError for an index outside the list.
    void ChooseLevel(int levelIndex);
    void UpdateLevel();
    void EnableSelectedLevel(int levelIndex);
    void OnLayerDestroy() override {}

  private:
    /// Restart from its range check on: saves the index, clears the score, shows the menu, enables it.
    void StartCurrentLevel();

    float animSpeedGlobal = 1.0f;
    bool playerWon = false;
    bool playing = false;
    int curLevelIndex = 0;
    std::vector<Engine::Handle<Engine::Component>> resettable;
    std::vector<Engine::Handle<Engine::AnimationPlayer>> animationPlayers;
    bool firstStartPassed = false;
    static inline Engine::Handle<LayerDefault> _default;
};

/// The scene's authored list of levels for the game layer.
class LayerLevels : public Engine::Behaviour {
    ORRERY_TYPE(LayerLevels, Engine::Behaviour)
    std::vector<LayerDefault::Level> levels;
};

}  // namespace Orrery::Source
