#pragma once
// The shape and settings of one collider of the 3D physics world.

#include <cstdint>

#include "engine/core/Math.h"

namespace Orrery::Engine {

enum class ColliderShape : std::uint8_t {
    Sphere,   ///< `radius`
    Box,      ///< `halfExtents`
    Capsule,  ///< `radius`, `height` (tip to tip) along `axis`
    Plane,    ///< infinite plane through the local origin, solid below local +Y; static and kinematic only
};

enum class Axis : std::uint8_t { X, Y, Z };

struct ColliderDesc {
    ColliderShape shape = ColliderShape::Sphere;
    float radius = 0.5f;
    Vec3 halfExtents{0.5f};
    /// Capsule length from tip to tip; a value below 2 × radius gives a sphere.
    float height = 2.0f;
    Axis axis = Axis::Y;
    /// Pose relative to the body; the world pose for a collider without a body.
    Vec3 localPosition{0.0f};
    Quat localRotation = Math::Identity();
    /// Triggers report overlaps (trigger enter and exit) and never push anything.
    bool trigger = false;
    /// Physics layer 0..31; the world's layer matrix decides which layers meet.
    int layer = 0;
    bool enabled = true;
    /// Surface response. On a dynamic body with several solid colliders the first one's values apply.
    float friction = 0.5f;
    float restitution = 0.0f;

    static ColliderDesc Sphere(float radius) noexcept {
        ColliderDesc d;
        d.shape = ColliderShape::Sphere;
        d.radius = radius;
        return d;
    }
    static ColliderDesc Box(Vec3 halfExtents) noexcept {
        ColliderDesc d;
        d.shape = ColliderShape::Box;
        d.halfExtents = halfExtents;
        return d;
    }
    static ColliderDesc Capsule(float radius, float height, Axis axis = Axis::Y) noexcept {
        ColliderDesc d;
        d.shape = ColliderShape::Capsule;
        d.radius = radius;
        d.height = height;
        d.axis = axis;
        return d;
    }
    static ColliderDesc Plane() noexcept {
        ColliderDesc d;
        d.shape = ColliderShape::Plane;
        return d;
    }
};

}  // namespace Orrery::Engine
