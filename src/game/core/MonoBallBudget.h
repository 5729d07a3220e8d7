#pragma once
// A level that can be lost: on the level's root next to its MonoLevelController, it lets the player lose
// `ballsToLose` balls (to a hole, off the arena, into another ball) and fails the level at the next one
// (LevelFailure). Only balls launched by the active section's spawners count while their section is
// active, so balls from a section left behind never cost the player. A restart gives the budget back.
// A level without one cannot be lost.
//
//   {"type": "MonoBallBudget", "ballsToLose": 6}

#include <cstdint>
#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "game/core/IResettable.h"
#include "game/level/ActorBall.h"

namespace Orrery::Source {

class MonoSpawner;

class MonoBallBudget : public Engine::CachedBehaviour, public IResettable, public Engine::IContentCheck {
    ORRERY_TYPE(MonoBallBudget, Engine::CachedBehaviour)

    static constexpr const char* ReasonKey = "failed_balls_lost";

    /// Balls that may be lost; one more fails the level. 0 or more.
    std::int32_t ballsToLose = 5;

    /// Balls the player may still lose (0 when the next loss fails the level).
    int Remaining() const noexcept { return ballsToLose > lost ? ballsToLose - lost : 0; }
    int Lost() const noexcept { return lost; }

    void HandleBallSpawned(MonoSpawner& spawner, ActorBall& ball);
    void HandleBallRemoved(ActorBall& ball, BallRemoval reason);
    void ResetOnRestart() override;
    void ResetOnGameEnd() override {}
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void HandleEnable() override;
    void HandleDisable() override;

  private:
    /// The section (0-based) a ball was launched in, by the ball's instance id.
    struct Launch {
        std::int32_t ball = 0;
        int section = 0;
    };
    int SectionOf(const Engine::SceneObject& object) const;

    std::vector<Launch> launches;
    int lost = 0;
};

}  // namespace Orrery::Source
