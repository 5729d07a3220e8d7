#pragma once
// The 2D physics world (x, y plane): bodies, box and circle colliders that can be switched off, and a
// fixed step. Used by flat draggable objects; ids, no scene types, no Box2D types.
//
// A step (Step) runs, in this order:
//   1. queued moves of static bodies (placed) and kinematic bodies (given the velocity that takes them
//      to the target in this step, so they push dynamic bodies on the way);
//   2. one simulation step;
//   3. kinematic bodies end exactly on their targets with their own velocity back; dynamic bodies with
//      a queued move are placed at the target (the position they have after the step), velocity kept.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsIds.h"

namespace Orrery::Engine {

struct BodyDesc2D {
    BodyType type = BodyType::Dynamic;
    Vec2 position{0.0f};
    /// Degrees, counter-clockwise.
    float angle = 0.0f;
    /// Multiplies the world's gravity for this body.
    float gravityScale = 1.0f;
    Vec2 linearVelocity{0.0f};
    bool fixedRotation = false;
};

enum class ColliderShape2D : std::uint8_t { Box, Circle };

struct ColliderDesc2D {
    ColliderShape2D shape = ColliderShape2D::Box;
    Vec2 halfExtents{0.5f};
    float radius = 0.5f;
    /// Pose relative to the body (the world pose for a collider without a body); angle in degrees.
    Vec2 offset{0.0f};
    float angle = 0.0f;
    bool trigger = false;
    /// 0..31, filtered by the world's layer matrix.
    int layer = 0;
    bool enabled = true;
    /// Kilograms per square unit; gives a dynamic body its mass.
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.0f;

    static ColliderDesc2D Box(Vec2 halfExtents) noexcept {
        ColliderDesc2D d;
        d.shape = ColliderShape2D::Box;
        d.halfExtents = halfExtents;
        return d;
    }
    static ColliderDesc2D Circle(float radius) noexcept {
        ColliderDesc2D d;
        d.shape = ColliderShape2D::Circle;
        d.radius = radius;
        return d;
    }
};

struct PhysicsSettings2D {
    Vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
};

class PhysicsWorld2D {
  public:
    explicit PhysicsWorld2D(const PhysicsSettings2D& settings = {});
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // Functions taking an id throw EngineError when it names nothing.

    Body2DId CreateBody(const BodyDesc2D& desc);
    /// Removes the body; its colliders stay, as static colliders at their current world pose.
    void DestroyBody(Body2DId body);
    bool Exists(Body2DId body) const noexcept;
    BodyType Type(Body2DId body) const;
    void SetType(Body2DId body, BodyType type);
    Vec2 Position(Body2DId body) const;
    /// Degrees.
    float Angle(Body2DId body) const;
    /// Places the body now.
    void SetPose(Body2DId body, Vec2 position, float angleDegrees);
    /// Queues a move to a world position, applied by the next Step (see the step order above).
    void MovePosition(Body2DId body, Vec2 position);
    /// Queues a turn to a world angle in degrees, applied by the next Step like MovePosition.
    void MoveRotation(Body2DId body, float angleDegrees);
    float GravityScale(Body2DId body) const;
    void SetGravityScale(Body2DId body, float scale);
    Vec2 LinearVelocity(Body2DId body) const;
    void SetLinearVelocity(Body2DId body, Vec2 velocity);

    /// Attached to `body`, or static in the world when `body` is not Valid(). Throws EngineError for a
    /// size not above 0, a layer outside 0..31 or a body that does not exist.
    Collider2DId CreateCollider(const ColliderDesc2D& desc, Body2DId body = {});
    void DestroyCollider(Collider2DId collider);
    bool Exists(Collider2DId collider) const noexcept;
    Body2DId Body(Collider2DId collider) const;
    const ColliderDesc2D& Desc(Collider2DId collider) const;
    /// Replaces the collider's shape, pose, layer and settings, keeping its id, its body and its enabled
    /// switch (SetEnabled); checked like CreateCollider.
    void SetDesc(Collider2DId collider, const ColliderDesc2D& desc);
    bool Enabled(Collider2DId collider) const;
    /// Disabled: out of the world at once; touches and blocks nothing and is not found by queries.
    void SetEnabled(Collider2DId collider, bool enabled);

    const LayerCollisionMatrix& LayerMatrix() const noexcept;
    void SetLayersCollide(int a, int b, bool collide);

    /// One simulation step of `dt` seconds; throws EngineError for a `dt` that is not a positive number.
    void Step(float dt);
    std::uint64_t StepCount() const noexcept;

    /// The enabled collider on a layer in `layerMask` containing `point` (the lowest id when several do).
    std::optional<Collider2DId> OverlapPoint(Vec2 point, std::uint32_t layerMask = ~0u) const;

    /// The Box2D world and tables behind this one (PhysicsWorld2D.cpp); engine only.
    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace Orrery::Engine
