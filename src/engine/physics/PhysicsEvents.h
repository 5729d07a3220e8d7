#pragma once
// What a step of the 3D physics world reports (contacts, trigger overlaps) and what a ray cast finds.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsIds.h"

namespace Orrery::Engine {

/// One contact point, seen from the collider the event belongs to.
struct ContactPoint {
    /// World position, midway between the two surfaces.
    Vec3 point{0.0f};
    /// Unit normal pointing from the other collider towards this one (the way this one is pushed out).
    Vec3 normal{0.0f};
    /// Signed distance between the surfaces; negative when they overlap.
    float separation = 0.0f;
};

/// Two solid colliders started touching in the last step. Each touching pair gives two events, one
/// from each side. `body`/`otherBody` are invalid for colliders without a body.
struct CollisionEvent {
    ColliderId collider;
    BodyId body;
    ColliderId other;
    BodyId otherBody;
    /// Range in PhysicsWorld::Contacts(); deepest point first.
    std::uint32_t firstContact = 0;
    std::uint32_t contactCount = 0;
};

/// A pair with at least one trigger started or stopped overlapping in the last step. One event per pair;
/// when both are triggers, `trigger` is the one with the lower id.
struct TriggerEvent {
    ColliderId trigger;
    BodyId triggerBody;
    ColliderId other;
    BodyId otherBody;
};

/// Whether ray casts hit trigger colliders.
enum class TriggerQuery : std::uint8_t { Ignore, Hit };

/// The nearest collider along a ray.
struct RaycastHit {
    ColliderId collider;
    /// The body the collider is attached to; invalid for a collider without a body.
    BodyId body;
    Vec3 point{0.0f};
    /// Unit surface normal at the hit point, facing the ray's origin side.
    Vec3 normal{0.0f};
    /// Distance from the ray's origin along its (normalised) direction.
    float distance = 0.0f;
};

}  // namespace Orrery::Engine
