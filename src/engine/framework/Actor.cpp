/*
 * Ties an entity id to the actor's life: the id is taken on binding and given back by whichever of
 * ReleaseEntity and OnDestroy runs first.
 */
#include "engine/framework/Actor.h"

#include "engine/core/FieldTraits.h"
#include "engine/framework/Entities.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Actor, "Orrery.Engine.Actor") {}

void Actor::BeforeSetup() {
    if (entity_ < 0) entity_ = Entities::Create();
}

void Actor::ReleaseEntity() {
    if (entity_ >= 0) Entities::Release(entity_);
    // The -1 keeps a later OnDestroy from releasing an id that may by then belong to another
    // actor.
    entity_ = -1;
    GetScene().Destroy(Owner());
}

void Actor::OnDestroy() {
    if (entity_ >= 0) Entities::Release(entity_);
    entity_ = -1;
    CachedBehaviour::OnDestroy();
}

}  // namespace Orrery::Engine
