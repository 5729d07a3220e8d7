#pragma once
// The built-in meshes a mesh renderer draws. Each has a fixed unit shape centred on the object's origin;
// the object's transform scales, turns and places it. The backend builds the same shapes.

#include "engine/core/Bounds.h"
#include "engine/core/Reflection.h"

namespace Orrery::Engine {

enum class MeshKind {
    /// Diameter 1.
    Sphere,
    /// Edges of 1.
    Box,
    /// Radius 0.5, height 1 along Y.
    Cylinder,
    /// Radius 0.5, height 2 along Y (end caps included).
    Capsule,
    /// Base of radius 0.5 at y = -0.5, tip at y = 0.5.
    Cone,
    /// 1 × 1 in the XZ plane, facing +Y (floors).
    Plane,
    /// 1 × 1 in the XY plane, facing -Z (towards a camera looking along +Z).
    Quad,
    /// Radius 0.5 in the XZ plane, facing +Y.
    Disc,
    /// Outer radius 0.5, inner radius 0.4, in the XZ plane, facing +Y.
    Ring,
    /// Flat arrow in the XZ plane pointing along +Z, 1 long (z from -0.5 to 0.5) and 1 wide at its head.
    Arrow,
};

/// Axis-aligned box of the unit shape in the object's own space.
Bounds MeshUnitBounds(MeshKind kind) noexcept;

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::MeshKind, {"Sphere", 0}, {"Box", 1}, {"Cylinder", 2}, {"Capsule", 3},
                  {"Cone", 4}, {"Plane", 5}, {"Quad", 6}, {"Disc", 7}, {"Ring", 8}, {"Arrow", 9})
