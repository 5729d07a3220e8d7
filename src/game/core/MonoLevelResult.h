#pragma once
// Times each run of a level (game seconds from the start of play, or from the last restart; a paused
// game adds nothing) and, when the level is won, rates the time against the level's MonoLevelPar and
// records it in LevelProgress. One per game scene; the win panel shows its last result.

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "game/core/IResettable.h"

namespace Orrery::Source {

class MonoLevelResult : public Engine::CachedBehaviour, public Engine::ITick, public IResettable {
    ORRERY_TYPE(MonoLevelResult, Engine::CachedBehaviour)

    MonoLevelResult();
    /// The most recently created one (never cleared).
    static MonoLevelResult& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static MonoLevelResult* DefaultOrNull() noexcept { return _default.Get(); }

    void Tick(float dt) override;
    /// A restart starts the run's time again, also one that goes straight back into play within the
    /// frame (the play flag is then never seen down).
    void ResetOnRestart() override { restarted = true; }
    void ResetOnGameEnd() override {}

    /// Seconds of the run under way (or of the last one, once it ended).
    float PlaySeconds() const noexcept { return playSeconds; }
    /// The last win: its 0-based level, time, and stars (0 for a level without a par; at most two after
    /// a hint).
    int LastLevelIndex() const noexcept { return lastLevelIndex; }
    float LastSeconds() const noexcept { return lastSeconds; }
    int LastStars() const noexcept { return lastStars; }
    /// The last win beat the level's best time before it, or was its first.
    bool LastNewBest() const noexcept { return lastNewBest; }
    /// Counts the wins recorded, so that a display knows when to refresh.
    int ResultCount() const noexcept { return resultCount; }

  protected:
    /// Brings a save from before progress was kept up to date while its level index still says how far
    /// the player got.
    void Setup() override;

  private:
    void RecordWin();

    float playSeconds = 0.0f;
    bool wasPlaying = false;
    bool restarted = false;
    bool wasWon = false;
    int lastLevelIndex = -1;
    float lastSeconds = 0.0f;
    int lastStars = 0;
    bool lastNewBest = false;
    int resultCount = 0;
    static inline Engine::Handle<MonoLevelResult> _default;
};

}  // namespace Orrery::Source
