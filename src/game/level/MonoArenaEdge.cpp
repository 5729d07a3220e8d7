/*
 * Removes balls that have left the floors of the current level. Spawn and removal events keep
 * `balls_` up to date while the component is enabled, and each physics step tests the listed balls
 * against the cached floor areas. A ball outside all of them is destroyed, which raises the
 * removal event and so takes it off the list.
 */
#include "game/level/MonoArenaEdge.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/MonoSpawner.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoArenaEdge, "Orrery.Source.MonoArenaEdge") {}

void MonoArenaEdge::HandleEnable() {
    CachedBehaviour::HandleEnable();
    MonoSpawner::OnBallSpawned() +=
        Delegate<void(MonoSpawner&, ActorBall&)>::Member<&MonoArenaEdge::HandleBallSpawned>(this);
    ActorBall::OnRemoved() +=
        Delegate<void(ActorBall&, BallRemoval)>::Member<&MonoArenaEdge::HandleBallRemoved>(this);
}

void MonoArenaEdge::HandleDisable() {
    MonoSpawner::OnBallSpawned() -=
        Delegate<void(MonoSpawner&, ActorBall&)>::Member<&MonoArenaEdge::HandleBallSpawned>(this);
    ActorBall::OnRemoved() -=
        Delegate<void(ActorBall&, BallRemoval)>::Member<&MonoArenaEdge::HandleBallRemoved>(this);
    // Removals go unheard from here on, so the list is dropped rather than left to go stale.
    balls_.clear();
    CachedBehaviour::HandleDisable();
}

void MonoArenaEdge::HandleBallSpawned(MonoSpawner& /*spawner*/, ActorBall& ball) {
    balls_.emplace_back(&ball);
}

void MonoArenaEdge::HandleBallRemoved(ActorBall& ball, BallRemoval /*reason*/) {
    auto it = std::find_if(balls_.begin(), balls_.end(),
                           [&](const Handle<ActorBall>& h) { return h.Get() == &ball; });
    if (it != balls_.end()) balls_.erase(it);
}

// Gathers the floors of all the level's sections, not just the active one, so a ball over another
// section's floor stays in play. A section without a floor adds nothing.
void MonoArenaEdge::TakeFloors(const MonoLevelController& level) {
    level_ = &level;
    floors_.clear();
    for (const auto& handle : level.sections)
        if (const MonoLevelSection* section = handle.Get())
            if (const SceneObject* floor = FindSectionFloor(section->Owner()))
                floors_.push_back(FloorAreaOf(*floor));
}

void MonoArenaEdge::TickFixed(float /*dt*/) {
    const MonoLevelController* level = MonoLevelController::Current();
    if (!level) return;
    if (level != level_) TakeFloors(*level);
    // With no floor known, every ball would count as outside, so none is judged.
    if (floors_.empty()) return;
    // Removing a ball drops it from the list (HandleBallRemoved): walk from the back.
    for (std::size_t i = balls_.size(); i-- > 0;) {
        ActorBall* ball = balls_[i].Get();
        if (!ball) {
            balls_.erase(balls_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A ball seated on a forwarder is switched off and sits where it was caught.
        if (!ball->Owner().ActiveInHierarchy()) continue;
        // Such a ball stays listed and is tested again once it is active.
        const Vec3 p = ball->GetTransform().Position();
        const bool onFloor =
            std::any_of(floors_.begin(), floors_.end(), [&](const FloorArea& f) { return f.Contains(p); });
        // Destroy reports the removal before it returns, so entry i is already erased here; the
        // entries still to be visited lie below i and keep their places.
        if (!onFloor) ball->Destroy(BallRemoval::Distance);
    }
}

}  // namespace Orrery::Source
