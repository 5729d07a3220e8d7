// The generated meshes: inside their unit bounds, faces turned outwards, normals agreeing with faces.

#include <gtest/gtest.h>

#include "backends/sdl/render/MeshGeometry.h"

using namespace Orrery::Engine;
using Orrery::Sdl::MeshGeometry;
using Orrery::Sdl::MeshKindCount;

namespace {

// Builds the mesh of one MeshKind per test case and walks its triangles, checking bounds, unit
// normals and winding. IsFlat picks what "outwards" means: a fixed facing for flat kinds, the
// direction from the origin for solid ones.
bool IsFlat(MeshKind kind) {
    return kind == MeshKind::Plane || kind == MeshKind::Quad || kind == MeshKind::Disc ||
           kind == MeshKind::Ring || kind == MeshKind::Arrow;
}

class MeshGeometryTest : public ::testing::TestWithParam<int> {};

TEST_P(MeshGeometryTest, FacesPointOutOfTheShapeAndStayInItsUnitBounds) {
    const auto kind = static_cast<MeshKind>(GetParam());
    const MeshGeometry g = MeshGeometry::Build(kind);
    ASSERT_FALSE(g.indices.empty());
    ASSERT_EQ(g.indices.size() % 3, 0u);
    const Bounds bounds = MeshUnitBounds(kind);
    for (const auto& v : g.vertices) {
        // The slack lets a vertex on the boundary miss it by float rounding.
        const Bounds slack{bounds.min - Vec3(1e-5f), bounds.max + Vec3(1e-5f)};
        EXPECT_TRUE(slack.Contains(v.position))
            << v.position.x << ", " << v.position.y << ", " << v.position.z;
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    // Flat shapes face +Y (the quad -Z); solid ones are convex around their centre.
    const Vec3 facing = kind == MeshKind::Quad ? Vec3(0.0f, 0.0f, -1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    int faces = 0;
    for (std::size_t i = 0; i < g.indices.size(); i += 3) {
        const auto& a = g.vertices[g.indices[i]];
        const auto& b = g.vertices[g.indices[i + 1]];
        const auto& c = g.vertices[g.indices[i + 2]];
        const Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        // A sliver's cross product is almost zero, so its direction means nothing.
        if (glm::length(cross) < 1e-6f) continue;  // a capsule pole's sliver
        ++faces;
        // For a solid, the triangle's centroid seen from the origin serves as the outward
        // direction, which holds only while the shape surrounds the origin.
        const Vec3 out = IsFlat(kind) ? facing : (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(glm::dot(cross, out), 0.0f) << "triangle " << i / 3 << " faces inwards";
        // Winding and stored normals are separate data; this catches normals flipped against a
        // correctly wound face.
        EXPECT_GT(glm::dot(cross, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
    }
    // Fails if every triangle was skipped as a sliver.
    EXPECT_GT(faces, 0);
}

// Range leaves out its end, so the kinds run from 0 to MeshKindCount - 1.
INSTANTIATE_TEST_SUITE_P(MeshKinds, MeshGeometryTest, ::testing::Range(0, MeshKindCount),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::string(EnumName(static_cast<MeshKind>(p.param)));
                         });

}  // namespace
