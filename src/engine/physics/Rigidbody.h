#pragma once
// A rigid body on a scene object: moved by the physics world (dynamic) or by its owner (kinematic), and
// carrying every collider on its object and its descendants that has no nearer body.

#include "engine/core/Math.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Collider;
class PhysicsSystem;

class Rigidbody : public Behaviour {
    ORRERY_TYPE(Rigidbody, Behaviour)

    Rigidbody() = default;
    ~Rigidbody() override;

    float Mass() const noexcept { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const noexcept { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const noexcept { return useGravity_; }
    void SetUseGravity(bool useGravity);
    /// Off: the body's colliders touch and trigger nothing and rays pass through them.
    bool DetectCollisions() const noexcept { return detectCollisions_; }
    void SetDetectCollisions(bool detect);
    BodyInterpolation Interpolation() const noexcept { return interpolation_; }
    void SetInterpolation(BodyInterpolation interpolation);
    /// Swept moves and continuous collision detection (on by default).
    bool Continuous() const noexcept { return continuous_; }
    void SetContinuous(bool continuous);
    /// Which solid colliders a swept move stops at and slides along: those for which `stops` returns
    /// true (the body moves through the others). Null, the default: all of them.
    using SweepStops = bool (*)(const Collider& other);
    void SetSweepStops(SweepStops stops);

    /// World units per second.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// An instant change of velocity, whatever the mass.
    void AddVelocityChange(Vec3 deltaVelocity);
    /// Queued for the next physics step (kinematic bodies are swept there).
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    /// Both moves with one look-up in the world (a body moved and turned every step).
    void MovePositionAndRotation(Vec3 position, Quat rotation);
    /// The body's world pose: its transform's while it is not in the world or when the transform has
    /// been written since the last physics step (the next step places the body there).
    Vec3 Position() const;
    Quat Rotation() const;
    void GetPositionAndRotation(Vec3& position, Quat& rotation) const;

    /// The body in the physics world while enabled and active (invalid otherwise).
    BodyId Id() const noexcept { return id_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsSystem;
    BodyDesc Describe() const;
    SweepFilter Filter() const noexcept;
    static bool Stops(const void* body, ColliderId other);
    bool TransformAhead() const noexcept;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    bool continuous_ = true;
    BodyInterpolation interpolation_ = BodyInterpolation::None;
    SweepStops sweepStops_ = nullptr;

    BodyId id_;
    PhysicsSystem* system_ = nullptr;  // set while id_ is valid; the system outlives the scene's objects
    std::int32_t slot_ = -1;           // place in the system's body list
    std::uint64_t syncedVersion_ = 0;  // transform version last written to or read from the world
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::BodyInterpolation, {"None", 0}, {"Interpolate", 1}, {"Extrapolate", 2})
