#pragma once
// The vertices and triangles of the built-in meshes (MeshKind), generated in code: low-poly, flat-shaded
// where facets suit the look (cones, cylinder sides), smooth where they would only add noise (spheres,
// the capsule's body). Shapes match MeshUnitBounds. Triangles wind so that cross(b - a, c - a) points
// out of the surface.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshKind.h"

namespace Orrery::Sdl {

struct MeshVertex {
    Engine::Vec3 position;
    Engine::Vec3 normal;
    /// (0, 0) at the bottom left of flat shapes.
    Engine::Vec2 uv;
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    int TriangleCount() const noexcept { return static_cast<int>(indices.size() / 3); }

    /// The unit shape of `kind`.
    static MeshGeometry Build(Engine::MeshKind kind);
};

/// Number of mesh kinds (the enumeration is dense from 0).
inline constexpr int MeshKindCount = static_cast<int>(Engine::MeshKind::Arrow) + 1;

}  // namespace Orrery::Sdl
