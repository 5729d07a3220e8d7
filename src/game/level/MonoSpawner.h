#pragma once
// Launches balls into its section at a fixed period: armed the first time its section becomes active,
// spawning while the game is played, until the game layer's next restart.

#include "engine/content/ContentCheck.h"
#include "engine/core/Delegate.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/core/INotifyOnSectionActiveChanged.h"
#include "game/core/IResettable.h"

namespace Orrery::Source {

class ActorBall;

class MonoSpawner : public Engine::CachedBehaviour,
                    public Engine::ITick,
                    public INotifyOnSectionActiveChanged,
                    public IResettable,
                    public Engine::IContentCheck {
    ORRERY_TYPE(MonoSpawner, Engine::CachedBehaviour)

    /// The ball template; must carry an ActorBall.
    Engine::Handle<Engine::Template> templateToSpawn;
    /// Where balls appear.
    Engine::Handle<Engine::Transform> spawnPoint;
    /// Velocity change given to each new ball's body along the spawner's forward direction.
    float forceOnSpawn = 0.0f;
    /// Seconds between two spawns.
    float spawnPeriod = 2.0f;

    bool SectionEnabled() const override { return sectionEnabled; }
    /// True also arms the spawner; false does not disarm it.
    void SetSectionEnabled(bool enabled) override;
    bool SpawnEnabled() const noexcept { return spawnEnabled; }
    float TimePassed() const noexcept { return timePassed; }

    void Tick(float dt) override;
    void ResetOnRestart() override;
    void ResetOnGameEnd() override {}
    void CheckContent(Engine::ContentCheck& check) const override;

    /// Raised for every new ball, with the spawner that launched it (traces).
    static Engine::Event<MonoSpawner&, ActorBall&>& OnBallSpawned() noexcept;

  private:
    void Spawn();
    bool sectionEnabled = false;
    bool spawnEnabled = false;
    float timePassed = 0.0f;
};

}  // namespace Orrery::Source
