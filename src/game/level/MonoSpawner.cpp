/*
 * Launches pooled balls on a timer. Enabling the section arms the spawner, Tick gathers time while
 * the game is played, and Spawn takes a copy of the template, binds it to the game layer, gives it
 * its velocity and then announces it through OnBallSpawned. Spawn follows templateToSpawn and
 * spawnPoint without testing them, so both must be set; CheckContent reports content where they
 * are not.
 */
#include "game/level/MonoSpawner.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/DataGameMain.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelLimits.h"
#include "game/level/ActorBall.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSpawner, "Orrery.Source.MonoSpawner") {
    type.Field("templateToSpawn", &MonoSpawner::templateToSpawn);
    type.Field("spawnPoint", &MonoSpawner::spawnPoint);
    type.Field("forceOnSpawn", &MonoSpawner::forceOnSpawn);
    type.Field("spawnPeriod", &MonoSpawner::spawnPeriod, FieldRange::Above(0.0, 3600.0));
}

Event<MonoSpawner&, ActorBall&>& MonoSpawner::OnBallSpawned() noexcept {
    static Event<MonoSpawner&, ActorBall&> event;
    return event;
}

void MonoSpawner::SetSectionEnabled(bool enabled) {
    sectionEnabled = enabled;
    if (enabled) spawnEnabled = true;
}

// sectionEnabled is left as it is, so after a restart nothing is launched until
// SetSectionEnabled(true) is called again.
void MonoSpawner::ResetOnRestart() {
    spawnEnabled = false;
    timePassed = 0.0f;
}

void MonoSpawner::Tick(float dt) {
    if (!spawnEnabled || !LayerDefault::Default().Playing()) return;
    timePassed += dt;
    if (timePassed >= spawnPeriod) {
        // Subtracting the period keeps the remainder, so the average rate holds. At most one ball
        // is launched per tick: with a period of 2 and a step of 5, one goes now and 3 s remain,
        // enough for another on the next tick.
        timePassed -= spawnPeriod;
        // At the game's limit of balls a launch is skipped; the next period tries again.
        if (ActorBall::Live() < LevelLimits::maxBallsAlive) Spawn();
    }
}

void MonoSpawner::Spawn() {
    LayerDefault& layer = LayerDefault::Default();
    SceneObject& copy =
        layer.Pool().Spawn(*templateToSpawn, spawnPoint->Position(), Quat(0.0f, 0.0f, 0.0f, 0.0f));
    ActorBall* ball = copy.GetComponent<ActorBall>();
    if (!ball)
        throw EngineError(ToString() + ": the template " + templateToSpawn->Path() + " has no ActorBall");
    ball->Bind(layer);
    const Vec3 forward = GetTransform().Forward();
    // The height part is dropped before normalising, so a tilted spawner still launches at full
    // ballSpeed: a forward of (0.6, -0.8, 0) gives the direction (1, 0, 0). The forward axis
    // therefore needs a horizontal part.
    const Vec3 launch =
        Math::Normalized(Vec3(forward.x, 0.0f, forward.z)) * DataGameMain::Default().ballSpeed;
    Rigidbody& body = *ball->rigidbody;
    body.AddVelocityChange(forward * forceOnSpawn);
    body.MoveRotation(Math::LookRotation(forward, Math::Up));
    ball->velocity = launch;
    // Raised last, so listeners receive a ball that is already bound and moving.
    OnBallSpawned().Invoke(*this, *ball);
}

void MonoSpawner::CheckContent(ContentCheck& check) const {
    const Template* t = templateToSpawn.Get();
    if (!t)
        check.FieldError("templateToSpawn", "a spawner needs a ball template");
    else if (!t->Root().GetComponent<ActorBall>())
        check.FieldError("templateToSpawn", "the template " + t->Path() + " has no ActorBall");
    if (!spawnPoint.Get()) check.FieldError("spawnPoint", "a spawner needs a spawn point");
    // Written as a negation so that a NaN period is reported too.
    if (!(spawnPeriod > 0.0f)) check.FieldError("spawnPeriod", "the spawn period must be above 0");
}

}  // namespace Orrery::Source
