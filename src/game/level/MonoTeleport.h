#pragma once
// An obstacle that shrinks a ball entering its trigger, moves it to an exit point elsewhere in the level
// and grows it back there; the ball keeps rolling with its direction and speed. A teleport in progress
// is only its scale tweens (targeted at the teleport) and the ball the shrink's completion moves.

#include "engine/content/ContentCheck.h"
#include "engine/core/Delegate.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/core/IResettable.h"
#include "game/services/AudioPlayData.h"

namespace Orrery::Source {

class ActorBall;

class MonoTeleport : public Engine::CachedBehaviour,
                     public Engine::ITriggerHandler,
                     public IResettable,
                     public Engine::IContentCheck {
    ORRERY_TYPE(MonoTeleport, Engine::CachedBehaviour)

    /// The teleport's own body (authored; not read).
    Engine::Handle<Engine::Rigidbody> rigidbody;
    /// The exit: balls come out one unit along its up axis from its position.
    Engine::Handle<Engine::Transform> pointExit;
    /// Played through the sound pool at each catch (a level sound); silent without a clip.
    AudioPlayData audioOnCatch;

    /// Seconds of each of the two scale tweens.
    static constexpr float ScaleTime = 0.25f;

    void OnTriggerEnter(Engine::Collider& other) override;
    /// Raised at each catch, after the catch sound (effects).
    static Engine::Event<MonoTeleport&>& OnBallCaught() noexcept;
    /// Raised when a caught ball comes out at the exit (effects).
    static Engine::Event<MonoTeleport&>& OnBallArrived() noexcept;
    /// Both kill this teleport's tweens without completing them: a shrinking ball is not moved.
    void ResetOnRestart() override;
    void ResetOnGameEnd() override { ResetOnRestart(); }
    void CheckContent(Engine::ContentCheck& check) const override;

  private:
    /// The shrink's completion: out at the exit, then grow back.
    void Arrive(ActorBall& ball);
};

}  // namespace Orrery::Source
