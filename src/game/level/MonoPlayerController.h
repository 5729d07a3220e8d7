#pragma once
// Touch handling: a press on a force field of the active section picks it (a ray against "Selector"),
// and while the finger is down the field follows it over the floor (a ray against "Floor").

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class MonoForceField;

class MonoPlayerController : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoPlayerController, Engine::CachedBehaviour)

    void Tick(float dt) override;
    /// The field being dragged, or nullptr.
    MonoForceField* CurDragging() const noexcept;

  private:
    Engine::Handle<MonoForceField> curDragging;
};

}  // namespace Orrery::Source
