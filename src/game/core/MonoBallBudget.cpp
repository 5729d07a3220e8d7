/*
 * Counts the balls lost in the section being played and fails the level once the count passes
 * `ballsToLose`. While enabled it listens to two static events: a spawn files the ball's instance
 * id with its section, and a removal takes that entry out and decides whether it was a loss. A
 * ball with no entry is ignored, so the spawn must be seen before the removal.
 */
#include "game/core/MonoBallBudget.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelFailure.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/MonoSpawner.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoBallBudget, "Orrery.Source.MonoBallBudget") {
    type.Field("ballsToLose", &MonoBallBudget::ballsToLose);
}

void MonoBallBudget::HandleEnable() {
    CachedBehaviour::HandleEnable();
    MonoSpawner::OnBallSpawned() +=
        Delegate<void(MonoSpawner&, ActorBall&)>::Member<&MonoBallBudget::HandleBallSpawned>(this);
    ActorBall::OnRemoved() +=
        Delegate<void(ActorBall&, BallRemoval)>::Member<&MonoBallBudget::HandleBallRemoved>(this);
}

void MonoBallBudget::HandleDisable() {
    MonoSpawner::OnBallSpawned() -=
        Delegate<void(MonoSpawner&, ActorBall&)>::Member<&MonoBallBudget::HandleBallSpawned>(this);
    ActorBall::OnRemoved() -=
        Delegate<void(ActorBall&, BallRemoval)>::Member<&MonoBallBudget::HandleBallRemoved>(this);
    CachedBehaviour::HandleDisable();
}

// The result is an index into the controller's `sections`, so it compares directly with
// `curSectionIndex`; -1 means no controller, no enclosing section, or a section of another level.
int MonoBallBudget::SectionOf(const SceneObject& object) const {
    const MonoLevelController* level = Owner().GetComponent<MonoLevelController>();
    const MonoLevelSection* section = object.GetComponentInParent<MonoLevelSection>();
    if (!level || !section) return -1;
    for (std::size_t i = 0; i < level->sections.size(); ++i)
        if (level->sections[i].Get() == section) return static_cast<int>(i);
    return -1;
}

void MonoBallBudget::HandleBallSpawned(MonoSpawner& spawner, ActorBall& ball) {
    const int section = SectionOf(spawner.Owner());
    if (section < 0) return;  // another level's spawner
    launches.push_back({ball.Owner().InstanceId(), section});
}

void MonoBallBudget::HandleBallRemoved(ActorBall& ball, BallRemoval reason) {
    const std::int32_t id = ball.Owner().InstanceId();
    auto it = std::find_if(launches.begin(), launches.end(), [id](const Launch& l) { return l.ball == id; });
    if (it == launches.end()) return;
    const int section = it->section;
    // The entry goes before the checks below, so a removal that costs nothing still leaves the
    // list.
    launches.erase(it);
    const bool loss =
        reason == BallRemoval::Hole || reason == BallRemoval::Distance || reason == BallRemoval::Collision;
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    const MonoLevelController* level = Owner().GetComponent<MonoLevelController>();
    if (!loss || !layer || !layer->Playing() || !level || MonoLevelController::Current() != level ||
        section != level->curSectionIndex)
        return;
    ++lost;
    // With 5 balls to lose, the fifth loss gives 5 > 5 and play goes on; the sixth fails the
    // level.
    if (lost > ballsToLose) LevelFailure::Fail(ReasonKey, ballsToLose);
}

void MonoBallBudget::ResetOnRestart() {
    lost = 0;
    // Balls launched before the restart lose their entries, so removing them later cannot cost the
    // new run.
    launches.clear();
}

void MonoBallBudget::CheckContent(ContentCheck& check) const {
    if (ballsToLose < 0) check.FieldError("ballsToLose", "the balls that may be lost are 0 or more");
}

}  // namespace Orrery::Source
