#pragma once
// An obstacle that catches a ball entering its trigger, carries it forward along a vertical arc over a
// fixed horizontal distance and sets it down heading along the trampoline's forward axis, at the speed it
// was caught with. Each catch plays an enter clip that falls back to the default clip 0.2 s later.
// Flights and clip resets are routines on the trampoline, so stopping its routines stops them all.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/IResettable.h"
#include "game/services/AudioPlayData.h"

namespace Orrery::Source {

class ActorBall;

class MonoTrampoline : public Engine::CachedBehaviour,
                       public Engine::ITriggerHandler,
                       public IResettable,
                       public Engine::IContentCheck {
    ORRERY_TYPE(MonoTrampoline, Engine::CachedBehaviour)

    /// The trampoline's own body (authored; not read).
    Engine::Handle<Engine::Rigidbody> rigidbody;
    /// Plays `animOnEnter` at a catch and its default clip afterwards.
    Engine::Handle<Engine::AnimationPlayer> animationPlayer;
    Engine::Handle<Engine::AnimationClip> animOnEnter;
    /// Height profile of the arc over the flight's progress t in [0, 1].
    Engine::AnimationCurve curveHeightMove;
    /// Scales the game's ball speed for the flight.
    float speedMultiplier = 1.0f;
    /// The ball's world height in flight is curveHeightMove(t) × height (absolute, not above the start).
    float height = 1.0f;
    /// Horizontal length of the flight along the forward axis, in world units.
    float distance = 2.0f;
    /// Played through the sound pool at each catch (a level sound); silent without a clip.
    AudioPlayData audioOnCatch;

    /// Carries one ball: its first step runs inside the catch, then one step per physics step.
    Engine::Routine MoveBall(Engine::Handle<ActorBall> ball);
    /// Waits 0.2 s of scaled time, then plays the animation player's default clip.
    Engine::Routine SetDefaultState();

    void OnTriggerEnter(Engine::Collider& other) override;
    /// Raised at each catch, after the catch sound (effects).
    static Engine::Event<MonoTrampoline&>& OnBallCaught() noexcept;
    /// Both stop every flight and clip reset of this trampoline; carried balls stay where they are.
    void ResetOnRestart() override { StopAllRoutines(); }
    void ResetOnGameEnd() override { StopAllRoutines(); }
    void CheckContent(Engine::ContentCheck& check) const override;
};

}  // namespace Orrery::Source
