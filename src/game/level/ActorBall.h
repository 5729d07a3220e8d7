#pragma once
// The rolling ball: driven by its own velocity, turned toward it at 90 degrees per second and moved by
// velocity × step every physics step; bounces off walls (speed kept, motion flattened onto the
// horizontal plane) and off or into other balls; removed far from the camera or with a short shrink.

#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/InstanceCount.h"
#include "engine/core/Math.h"
#include "engine/framework/Actor.h"
#include "engine/framework/Tickable.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/Rigidbody.h"

namespace Orrery::Source {

/// Why a ball left the game (for traces and analytics of play).
enum class BallRemoval : std::int32_t { Received, Hole, Collision, Distance, Restart, LevelEnd, Other };

class ActorBall : public Engine::Actor,
                  public Engine::ITickFixed,
                  public Engine::ICollisionHandler,
                  public Engine::InstanceCount<ActorBall> {
    ORRERY_TYPE(ActorBall, Engine::Actor)

    /// The ball's body; moved and turned by the ball.
    Engine::Handle<Engine::Rigidbody> rigidbody;
    /// World units per second; written by spawners, fields, trampolines and forwarders.
    Engine::Vec3 velocity{0.0f};
    /// False while something else carries the ball (the ball then only turns).
    bool move = true;

    /// True once the ball's removal has begun (Destroy or DestroyNow).
    bool Destroyed() const noexcept { return destroyed; }

    /// Balls are stopped by walls and other balls, which turn them around, and move through anything else.
    void Setup() override;
    void TickFixed(float dt) override;
    /// Animated removal: collisions off, shrink to nothing over 0.25 s, then the object goes. Idempotent.
    void Destroy() { Destroy(BallRemoval::Other); }
    void Destroy(BallRemoval reason);
    /// Removes the ball's object at once (at the end of the frame), no shrink; until then it is inert.
    void DestroyNow(BallRemoval reason);
    void OnCollisionEnter(const Engine::Collision& collision) override;

    /// The ball that a collider entering a trigger belongs to: the ActorBall on the collider's attached
    /// rigid body, or nullptr (no body, or a body that is not a ball).
    static ActorBall* OfCollider(const Engine::Collider& other) noexcept;

    /// Raised once per ball when its removal begins.
    static Engine::Event<ActorBall&, BallRemoval>& OnRemoved() noexcept;

  private:
    void Report(BallRemoval reason);
    /// Whether the ball's swept moves stop at `other`: the things a ball bounces off or is removed by.
    static bool StopsBall(const Engine::Collider& other);
    /// The body's next rotation from `current`, toward `velocity` at 90 degrees per second; false when
    /// it would stay as it is.
    bool Turn(Engine::Quat current, float dt, Engine::Quat& next);
    bool destroyed = false;
    bool reported = false;
    // The last turn: the velocity it aimed along, the rotation facing it, the rotation it started from,
    // whether it reached its target, and whether the one before reached the same target from the same
    // rotation.
    Engine::Vec3 turnedFor{0.0f};
    Engine::Quat turnedTo = Engine::Math::LookRotation(Engine::Vec3(0.0f), Engine::Math::Up);
    Engine::Quat turnedFrom = Engine::Math::Identity();
    bool aimed = false;
    bool settled = false;
};

/// Name of a removal reason as traces write it ("received", "hole", ...).
const char* ToString(BallRemoval reason) noexcept;

}  // namespace Orrery::Source

ORRERY_ENUM_NAMES(Orrery::Source::BallRemoval, {"Received", 0}, {"Hole", 1}, {"Collision", 2},
                  {"Distance", 3}, {"Restart", 4}, {"LevelEnd", 5}, {"Other", 6})
