#pragma once
// A rigid body of the 2D physics world (the x, y plane) on a scene object: moved by the simulation
// (dynamic) or by its owner (kinematic), or standing still (static), and carrying every 2D collider on
// its object and its descendants that has no nearer body. Its pose is the object's world (x, y) and the
// turn of the object's right axis about the world z axis; the object's z and any tilt stay as they are.

#include "engine/core/Math.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Physics2DSystem;

class Rigidbody2D : public Behaviour {
    ORRERY_TYPE(Rigidbody2D, Behaviour)

    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    BodyType GetBodyType() const noexcept { return bodyType_; }
    void SetBodyType(BodyType type);
    /// Multiplies the world's gravity for this body (dynamic bodies only).
    float GravityScale() const noexcept { return gravityScale_; }
    void SetGravityScale(float scale);

    /// World units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Queued: the body reaches `position` at the next physics step (a kinematic body pushes dynamic
    /// ones on the way). Out of the world (disabled), the transform is placed at once.
    void MovePosition(Vec2 position);
    /// The same for the angle, in degrees counter-clockwise.
    void MoveRotation(float angleDegrees);
    /// World position (the transform's (x, y) while the body is not in the world).
    Vec2 Position() const;
    /// Degrees counter-clockwise.
    float Rotation() const;

    /// The body in the 2D world while enabled and active (invalid otherwise).
    Body2DId Id() const noexcept { return id_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2DSystem;

    BodyType bodyType_ = BodyType::Dynamic;
    float gravityScale_ = 1.0f;

    Body2DId id_;
    Physics2DSystem* system_ = nullptr;  // set while id_ is valid; the system outlives the scene's objects
    std::int32_t slot_ = -1;             // place in the system's body list
    std::uint64_t syncedVersion_ = 0;    // transform version last written to or read from the world
    Vec2 syncedPosition_{0.0f};          // the pose at that moment
    float syncedAngle_ = 0.0f;
};

}  // namespace Orrery::Engine
