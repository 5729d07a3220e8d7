/*
 * Destroys a ball that enters the trigger while the game is played, giving the hole as the reason;
 * colliders that belong to no ball are ignored.
 */
#include "game/level/MonoHole.h"

#include "engine/core/FieldTraits.h"
#include "game/core/LayerDefault.h"
#include "game/level/ActorBall.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoHole, "Orrery.Source.MonoHole") {
    type.Field("rigidbody", &MonoHole::rigidbody);
}

void MonoHole::OnTriggerEnter(Collider& other) {
    if (!LayerDefault::Default().Playing()) return;
    if (ActorBall* ball = ActorBall::OfCollider(other)) ball->Destroy(BallRemoval::Hole);
}

}  // namespace Orrery::Source
