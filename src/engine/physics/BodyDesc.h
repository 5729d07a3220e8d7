#pragma once
// How a rigid body of the 3D physics world moves, and the settings it is created with.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsIds.h"

namespace Orrery::Engine {

/// Dynamic bodies are moved by the simulation; kinematic bodies only by their owner (MovePosition,
/// MoveRotation, SetPose) and push dynamic bodies out of the way; static bodies do not move in steps.
enum class BodyType : std::uint8_t { Dynamic, Kinematic, Static };

/// How rendering places the body between physics steps. Stored only; the physics world ignores it.
enum class BodyInterpolation : std::uint8_t { None, Interpolate, Extrapolate };

/// Which solid colliders a kinematic body's swept moves stop at and slide along: those for which `stops`
/// returns true (called with `context` during Step, for colliders the move runs into). Without `stops`,
/// every solid collider. Colliders passed over are moved through as if the move were not swept.
struct SweepFilter {
    bool (*stops)(const void* context, ColliderId other) = nullptr;
    const void* context = nullptr;
};

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    /// World pose at creation.
    Vec3 position{0.0f};
    Quat rotation = Math::Identity();
    /// Mass in kilograms; dynamic bodies only, must be above 0.
    float mass = 1.0f;
    /// Dynamic bodies only: the world's gravity accelerates the body.
    bool useGravity = true;
    /// False: the body's colliders touch, trigger and block nothing and rays pass through them.
    bool detectCollisions = true;
    /// True: moves do not tunnel. A kinematic move is swept: it stops just inside the first static or
    /// kinematic solid collider it newly meets (so that contact is reported) and slides along solid
    /// colliders it already touches instead of entering them, of the colliders `sweepFilter` keeps. Dynamic
    /// bodies use the simulation's continuous collision detection. False: kinematic moves go straight to
    /// their target.
    bool continuous = true;
    BodyInterpolation interpolation = BodyInterpolation::None;
    SweepFilter sweepFilter;
    /// Initial velocity in units per second.
    Vec3 linearVelocity{0.0f};
    /// Velocity damping per second (dynamic bodies), 0 = none.
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::BodyType, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2})
