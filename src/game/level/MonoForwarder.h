#pragma once
// A rotating carrier: a ball entering its trigger is taken off the playfield and shown in a free seat
// while the rotor spins; after a wait that depends on the side the ball came from (one to two turns of
// the rotor) it is put back two units in front of the forwarder, heading along its forward axis at the
// speed it came with.

#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "game/core/IResettable.h"

namespace Orrery::Source {

class ActorBall;

class MonoForwarder : public Engine::CachedBehaviour,
                      public Engine::ITick,
                      public Engine::ITriggerHandler,
                      public IResettable,
                      public Engine::IContentCheck {
    ORRERY_TYPE(MonoForwarder, Engine::CachedBehaviour)

    /// One seated ball.
    struct Passenger {
        /// The ball; its object is inactive while seated.
        Engine::Handle<ActorBall> ball;
        /// Its seat, one of `seats`.
        Engine::Handle<Engine::SceneObject> seat;
        /// Degrees in [0, 360): yaw of the direction from the forwarder to the ball at entry (0 along +Z,
        /// 90 along +X).
        float angleYStart = 0.0f;
        /// Seconds seated so far (counted only while the game is played).
        float elapsedTime = 0.0f;
        /// (angleYStart + 360) / rotationSpeed seconds.
        float requiredTime = 0.0f;
    };

    /// Distance in front of the forwarder at which balls are let out.
    static constexpr float ReleaseDistance = 2.0f;

    /// Authored, not read.
    Engine::Handle<Engine::Rigidbody> rigidbody;
    Engine::Handle<Engine::Collider> collider;
    /// The visible rotor, spun about its own up axis.
    Engine::Handle<Engine::SceneObject> viewToRotate;
    /// Degrees per second of the rotor; also the divisor of every waiting time.
    float rotationSpeed = 90.0f;
    /// One object per seat, active exactly while a passenger holds it.
    std::vector<Engine::Handle<Engine::SceneObject>> seats;

    /// The seated balls, oldest first.
    const std::vector<Passenger>& Passengers() const noexcept { return passengers; }

    void Tick(float dt) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    /// Seated balls are removed at once and every seat is switched off.
    void ResetOnRestart() override;
    /// Seated balls stay seated (their timers stand while the game is not played).
    void ResetOnGameEnd() override {}
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;

  private:
    bool SeatTaken(const Engine::SceneObject& seat) const noexcept;
    void Release(Passenger& passenger);
    std::vector<Passenger> passengers;
};

}  // namespace Orrery::Source
