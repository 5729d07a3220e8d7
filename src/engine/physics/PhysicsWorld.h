#pragma once
// The 3D physics world: rigid bodies, colliders attached to them, a fixed step that reports contacts and
// trigger overlaps, and ray casts. Ids, no scene types: the scene's physics components sit on top.
//
// Contents: PhysicsSettings · PhysicsWorld (bodies, colliders, layers, stepping and events, queries)
//
// A step (Step) runs, in this order:
//   1. queued moves, in body order: kinematic bodies go to their MovePosition/MoveRotation targets
//      (swept when `continuous`, see BodyDesc), static bodies are placed there;
//   2. one simulation step of the given length;
//   3. queued moves of dynamic bodies: the body is placed at the target, velocity kept (the target is
//      the position the body has after the step; the step's contacts were found before it);
//   4. this step's events, each list in a fixed order (by collider id, then the other collider's id).
// Same calls in the same order give the same results, event for event.
//
// Touching. A trigger pair overlaps while the two shapes' contact points include one at distance ≤ 0.
// A solid pair starts touching at distance ≤ 0 and keeps touching while the simulation keeps contact
// points between them (within its small contact margin), so resting contacts do not flicker.
// Disabling or destroying a collider, or switching off its body's collision detection, takes it out
// of the world at once: it produces no further events and no exit event for pairs it was in.
//
// Main thread only; nothing here is thread-safe.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/core/Math.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsIds.h"

namespace Orrery::Engine {

struct PhysicsSettings {
    /// World gravity in units per second squared.
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Contact manifolds and pair algorithms kept in preallocated pools; past these the simulation
    /// allocates for each new touching pair. Size them for the busiest scene.
    int manifoldPoolSize = 4096;
    int algorithmPoolSize = 4096;
    /// Dynamic bodies that have been nearly still for two seconds stop being simulated until something
    /// touches or moves them. Off: every dynamic body is stepped every step.
    bool bodiesSleep = true;
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- bodies ------------------------------------------------------------------------------
    // Every function taking a BodyId throws EngineError when the body does not exist.

    BodyId CreateBody(const BodyDesc& desc);
    /// Removes the body. Its colliders stay, detached, as static colliders at their current world pose.
    void DestroyBody(BodyId body);
    bool Exists(BodyId body) const noexcept;

    BodyType Type(BodyId body) const;
    /// Rebuilds the body's simulation objects; pairs it was touching stay touching (no new events).
    void SetType(BodyId body, BodyType type);
    float Mass(BodyId body) const;
    /// Kilograms, above 0.
    void SetMass(BodyId body, float mass);
    bool UseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    bool DetectCollisions(BodyId body) const;
    /// Off: the body's colliders leave all pairs at once (no exit events) and are not hit by rays.
    void SetDetectCollisions(BodyId body, bool detect);
    bool Continuous(BodyId body) const;
    void SetContinuous(BodyId body, bool continuous);
    /// Which solid colliders the body's swept moves stop at (see SweepFilter).
    void SetSweepFilter(BodyId body, SweepFilter filter);
    BodyInterpolation Interpolation(BodyId body) const;
    void SetInterpolation(BodyId body, BodyInterpolation interpolation);
    void SetDamping(BodyId body, float linear, float angular);

    /// Units per second. For kinematic and static bodies the value is kept and reported but does not
    /// move the body.
    Vec3 LinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, Vec3 velocity);
    /// Adds `deltaVelocity` to the velocity at once, whatever the mass.
    void AddVelocityChange(BodyId body, Vec3 deltaVelocity);
    /// Radians per second (dynamic bodies; zero otherwise).
    Vec3 AngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, Vec3 velocity);

    /// Queues a move to a world position, applied by the next Step (see the step order above). The last
    /// call before a step wins.
    void MovePosition(BodyId body, Vec3 position);
    /// Queues a turn to a world rotation, applied by the next Step like MovePosition.
    void MoveRotation(BodyId body, Quat rotation);
    /// Both moves at once, as MovePosition and MoveRotation would queue them.
    void MovePositionAndRotation(BodyId body, Vec3 position, Quat rotation);
    /// Places the body now, without sweeping and without giving a kinematic body any velocity. Moves
    /// already queued still apply at the next step.
    void SetPose(BodyId body, Vec3 position, Quat rotation);
    /// Current world pose: after a Step, where the step left the body.
    Vec3 Position(BodyId body) const;
    Quat Rotation(BodyId body) const;
    void GetPositionAndRotation(BodyId body, Vec3& position, Quat& rotation) const;

    // ---- colliders ---------------------------------------------------------------------------
    // Every function taking a ColliderId throws EngineError when the collider does not exist.

    /// Creates a collider attached to `body` (desc.localPosition/localRotation relative to it), or a
    /// static collider in the world when `body` is not Valid(). Throws EngineError for a bad shape
    /// size, a layer outside 0..31, a plane on a dynamic body or a body that does not exist.
    ColliderId CreateCollider(const ColliderDesc& desc, BodyId body = {});
    /// Removes the collider at once; no event mentions it afterwards.
    void DestroyCollider(ColliderId collider);
    bool Exists(ColliderId collider) const noexcept;

    /// The body the collider is attached to, or an invalid id.
    BodyId Body(ColliderId collider) const;
    /// Attaches the collider to `body` at the given local pose, or detaches it (invalid `body`), in
    /// which case the pose is its world pose.
    void SetBody(ColliderId collider, BodyId body, Vec3 localPosition, Quat localRotation);
    void SetLocalPose(ColliderId collider, Vec3 localPosition, Quat localRotation);
    /// World pose now (the body's pose combined with the local pose).
    Vec3 WorldPosition(ColliderId collider) const;
    Quat WorldRotation(ColliderId collider) const;

    /// Settings as given at creation and changed since.
    const ColliderDesc& Desc(ColliderId collider) const;
    bool Enabled(ColliderId collider) const;
    /// Disabled: out of the world at once (no exit events), no contacts, no triggers, no ray hits.
    void SetEnabled(ColliderId collider, bool enabled);
    bool IsTrigger(ColliderId collider) const;
    /// The collider's pairs start afresh as the other kind: no exit events, enter events next step.
    void SetTrigger(ColliderId collider, bool trigger);
    int Layer(ColliderId collider) const;
    /// 0..31; throws EngineError otherwise.
    void SetLayer(ColliderId collider, int layer);
    /// Sphere and capsule radius; throws EngineError for other shapes or a radius not above 0.
    void SetRadius(ColliderId collider, float radius);
    /// Box half extents; throws EngineError for other shapes or an extent not above 0.
    void SetHalfExtents(ColliderId collider, Vec3 halfExtents);
    /// Capsule length tip to tip; throws EngineError for other shapes or a negative length.
    void SetHeight(ColliderId collider, float height);

    // ---- layers ------------------------------------------------------------------------------

    const LayerCollisionMatrix& LayerMatrix() const noexcept;
    /// Replaces the matrix; pairs it separates stop touching (trigger exits are reported).
    void SetLayerMatrix(const LayerCollisionMatrix& matrix);
    /// Sets one pair of layers both ways.
    void SetLayersCollide(int a, int b, bool collide);

    Vec3 Gravity() const noexcept;
    void SetGravity(Vec3 gravity);

    // ---- stepping and events -----------------------------------------------------------------

    /// One simulation step of `dt` seconds (the engine calls it every fixed step). Throws EngineError
    /// for a `dt` that is not a positive finite number.
    void Step(float dt);
    /// Number of Step calls so far.
    std::uint64_t StepCount() const noexcept;

    /// Events of the last step. Transient: valid until the next Step; ids in them may name colliders
    /// destroyed since (check Exists).
    std::span<const TriggerEvent> TriggerEnters() const noexcept;
    std::span<const TriggerEvent> TriggerExits() const noexcept;
    std::span<const CollisionEvent> CollisionEnters() const noexcept;
    /// Contact points of a collision event of the last step.
    std::span<const ContactPoint> Contacts(const CollisionEvent& event) const noexcept;

    // ---- queries -----------------------------------------------------------------------------

    /// The nearest collider on a layer in `layerMask` hit by the ray from `origin` along `direction`
    /// within `maxDistance`. Disabled colliders and bodies without collision detection are never hit;
    /// triggers only with TriggerQuery::Hit. A ray starting inside a shape does not hit that shape.
    /// A zero direction or a distance not above 0 hits nothing.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = ~0u,
                                      TriggerQuery triggers = TriggerQuery::Ignore) const;

    /// The Bullet objects and tables behind the world (internal/PhysicsWorldState.h); engine only.
    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace Orrery::Engine
