#pragma once
// An obstacle that removes every ball entering its trigger (with the ball's shrink).

#include "engine/framework/CachedBehaviour.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/Rigidbody.h"

namespace Orrery::Source {

class MonoHole : public Engine::CachedBehaviour, public Engine::ITriggerHandler {
    ORRERY_TYPE(MonoHole, Engine::CachedBehaviour)

    /// The hole's own body (authored; not read).
    Engine::Handle<Engine::Rigidbody> rigidbody;

    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Orrery::Source
