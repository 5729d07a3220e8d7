#pragma once
// Keeps the current level's force fields on the walkable top of the floor after every frame: inside the
// level's play-field rectangle and at the height they were authored at. The drag puts a field wherever
// the floor ray hits, and a ray that hits the side of the floor box (a drag past the near edge) would
// otherwise leave it below the floor, where nothing can pick it again.

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class MonoFieldKeeper : public Engine::CachedBehaviour, public Engine::ITickLate {
    ORRERY_TYPE(MonoFieldKeeper, Engine::CachedBehaviour)

    void TickLate(float dt) override;
};

}  // namespace Orrery::Source
