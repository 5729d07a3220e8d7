#pragma once
// Removes a ball where it leaves the arena: once its centre is past the edge of every section floor of
// the current level (through an open side), it shrinks away there, as lost past the edge ("distance"),
// instead of rolling on through the sky until it is far from the camera, which on a phone took it
// behind the HUD. One per game scene; it follows the balls the spawners launch.

#include <vector>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "game/level/ActorBall.h"
#include "game/level/SectionFloor.h"

namespace Orrery::Source {

class MonoLevelController;
class MonoSpawner;

class MonoArenaEdge : public Engine::CachedBehaviour, public Engine::ITickFixed {
    ORRERY_TYPE(MonoArenaEdge, Engine::CachedBehaviour)

    void TickFixed(float dt) override;
    void HandleBallSpawned(MonoSpawner& spawner, ActorBall& ball);
    void HandleBallRemoved(ActorBall& ball, BallRemoval reason);

  protected:
    void HandleEnable() override;
    void HandleDisable() override;

  private:
    void TakeFloors(const MonoLevelController& level);

    std::vector<Engine::Handle<ActorBall>> balls_;
    std::vector<FloorArea> floors_;
    const void* level_ = nullptr;
};

}  // namespace Orrery::Source
