/*
 * Builds each unit mesh as a vertex list and a 16-bit index list. Build hands a Builder over an
 * empty MeshGeometry to one shape function, which appends vertices and triangles through it.
 * Faceted shapes go through FlatTriangle and FlatQuad, which give every facet its own vertices and
 * derive the normal from corner order; the sphere and capsule share vertices and supply normals
 * themselves. Corner order therefore matters twice, for the winding and for the flat normals.
 */
#include "backends/sdl/render/MeshGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace Orrery::Sdl {

using Engine::MeshKind;
using Engine::Vec2;
using Engine::Vec3;
namespace Math = Engine::Math;

namespace {

constexpr int RoundSegments = 16;  // cylinders, cones, discs, rings
constexpr int CapsuleSegments = 12;
constexpr int CapsuleRings = 4;  // per hemisphere
constexpr int SphereSubdivisions = 1;

class Builder {
  public:
    explicit Builder(MeshGeometry& g) : g_(g) {}

    // Returns the index of the new vertex for use in Triangle. Indices are 16 bits wide, so a mesh
    // has to stay within 65536 vertices.
    std::uint16_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        g_.vertices.push_back({p, n, uv});
        return static_cast<std::uint16_t>(g_.vertices.size() - 1);
    }
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        g_.indices.insert(g_.indices.end(), {a, b, c});
    }
    /// A facet with its own vertices and face normal; uv from x/z (flat shapes) is good enough here.
    void FlatTriangle(Vec3 a, Vec3 b, Vec3 c) {
        const Vec3 n = Math::Normalized(glm::cross(b - a, c - a));
        Triangle(Vertex(a, n, Uv(a)), Vertex(b, n, Uv(b)), Vertex(c, n, Uv(c)));
    }
    /// Quad a-b-c-d in order around its outside face.
    void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        // The normal comes from a, b and c alone, so d must lie in their plane. The quad is split
        // along the diagonal a-c.
        const Vec3 n = Math::Normalized(glm::cross(b - a, c - a));
        const std::uint16_t i = Vertex(a, n, Uv(a)), j = Vertex(b, n, Uv(b)), k = Vertex(c, n, Uv(c)),
                            l = Vertex(d, n, Uv(d));
        Triangle(i, j, k);
        Triangle(i, k, l);
    }

  private:
    // Moves -0.5..0.5 to 0..1 and ignores y, so on an upright face the texture coordinates
    // collapse onto a line.
    static Vec2 Uv(Vec3 p) noexcept { return Vec2(p.x + 0.5f, p.z + 0.5f); }
    MeshGeometry& g_;
};

// Point i of a circle around the Y axis, starting at +Z and turning towards +X: with 16 segments,
// i = 0 gives (0, y, radius) and i = 4 gives (radius, y, 0). Passing i = segments comes back to
// the start, so callers can use i + 1 without wrapping.
Vec3 OnCircle(int i, int segments, float radius, float y) noexcept {
    const float a = 2.0f * Math::Pi * static_cast<float>(i) / static_cast<float>(segments);
    return Vec3(std::sin(a) * radius, y, std::cos(a) * radius);
}

void Sphere(Builder& b) {
    // Icosahedron, subdivided once (80 triangles: the software renderer pays per triangle), pushed onto
    // the sphere of radius 0.5; shared vertices with the sphere's own normals, so it shades smooth.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> p = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& v : p)
        v = glm::normalize(v) * 0.5f;
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int s = 0; s < SphereSubdivisions; ++s) {
        // Two faces meet at each edge and both ask for its midpoint. The map, keyed by the ordered
        // pair of ends, returns the same vertex to both, so the pass adds 30 vertices to the 12,
        // not 60, and the surface stays joined.
        std::map<std::pair<int, int>, int> mid;
        auto middle = [&](int i, int j) {
            const auto key = std::minmax(i, j);
            if (auto it = mid.find(key); it != mid.end()) return it->second;
            p.push_back(glm::normalize(p[i] + p[j]) * 0.5f);
            return mid[key] = static_cast<int>(p.size() - 1);
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& f : faces) {
            const int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            // One triangle at each corner and one in the middle, all wound like their parent, turn
            // 20 faces into 80.
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    // Positions have length 0.5, so doubling one gives its unit normal. The builder is still empty
    // here, so vertex i of p gets index i and the faces can be written out unchanged.
    for (const Vec3& v : p)
        b.Vertex(v, v * 2.0f, Vec2(v.x + 0.5f, v.z + 0.5f));
    for (const auto& f : faces)
        b.Triangle(static_cast<std::uint16_t>(f[0]), static_cast<std::uint16_t>(f[1]),
                   static_cast<std::uint16_t>(f[2]));
}

void Box(Builder& b) {
    const float h = 0.5f;
    const Vec3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                       {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    // Each face lists its corners so that the cross product points outwards. For -Z the edges (0,
    // 1, 0) and (1, 1, 0) give (0, 0, -1). Six faces with their own corners make 24 vertices and
    // 12 triangles.
    b.FlatQuad(c[0], c[3], c[2], c[1]);  // -Z
    b.FlatQuad(c[5], c[6], c[7], c[4]);  // +Z
    b.FlatQuad(c[4], c[7], c[3], c[0]);  // -X
    b.FlatQuad(c[1], c[2], c[6], c[5]);  // +X
    b.FlatQuad(c[3], c[7], c[6], c[2]);  // +Y
    b.FlatQuad(c[4], c[0], c[1], c[5]);  // -Y
}

/// A flat fan around `centre` in the plane y = centre.y, facing +Y or -Y.
void Cap(Builder& b, Vec3 centre, float radius, int segments, bool up) {
    for (int i = 0; i < segments; ++i) {
        const Vec3 p0 = OnCircle(i, segments, radius, centre.y),
                   p1 = OnCircle(i + 1, segments, radius, centre.y);
        // Going from p0 to p1 turns from +Z towards +X, and the cross product of those two is +Y.
        // Swapping the points turns both the winding and the normal downwards.
        if (up)
            b.FlatTriangle(centre, p0, p1);
        else
            b.FlatTriangle(centre, p1, p0);
    }
}

void Cylinder(Builder& b) {
    for (int i = 0; i < RoundSegments; ++i) {
        const Vec3 b0 = OnCircle(i, RoundSegments, 0.5f, -0.5f),
                   b1 = OnCircle(i + 1, RoundSegments, 0.5f, -0.5f);
        const Vec3 t0 = OnCircle(i, RoundSegments, 0.5f, 0.5f),
                   t1 = OnCircle(i + 1, RoundSegments, 0.5f, 0.5f);
        b.FlatQuad(b0, b1, t1, t0);
    }
    Cap(b, Vec3(0.0f, 0.5f, 0.0f), 0.5f, RoundSegments, true);
    Cap(b, Vec3(0.0f, -0.5f, 0.0f), 0.5f, RoundSegments, false);
}

void Cone(Builder& b) {
    const Vec3 tip(0.0f, 0.5f, 0.0f);
    for (int i = 0; i < RoundSegments; ++i) {
        const Vec3 b0 = OnCircle(i, RoundSegments, 0.5f, -0.5f),
                   b1 = OnCircle(i + 1, RoundSegments, 0.5f, -0.5f);
        b.FlatTriangle(b0, b1, tip);
    }
    Cap(b, Vec3(0.0f, -0.5f, 0.0f), 0.5f, RoundSegments, false);
}

void Capsule(Builder& b) {
    // Rings from the bottom pole to the top pole: hemisphere, straight body, hemisphere; smooth normals.
    const int rings = CapsuleRings * 2;
    std::vector<std::uint16_t> prev, cur;
    // With 8 ring steps, r runs from 0 to 9 because the equator is emitted twice: r = 4 and r = 5
    // both get k = 4 and phi = 0, at y = -0.5 and y = 0.5. The band between those two rings is the
    // straight body.
    for (int r = 0; r <= rings + 1; ++r) {
        // r 0..CapsuleRings: lower half (pole to equator at y = -0.5); the rest: upper half from y = 0.5.
        const bool upper = r > CapsuleRings;
        const int k = upper ? r - 1 : r;
        const float phi = -0.5f * Math::Pi + Math::Pi * static_cast<float>(k) / static_cast<float>(rings);
        const float y = std::sin(phi) * 0.5f + (upper ? 0.5f : -0.5f);
        const float radius = std::cos(phi) * 0.5f;
        cur.clear();
        // The last vertex repeats the position of the first but has u = 1 instead of 0, so the
        // texture does not run backwards across the closing segment. Each ring therefore has 13
        // vertices.
        for (int i = 0; i <= CapsuleSegments; ++i) {
            const float a = 2.0f * Math::Pi * static_cast<float>(i) / static_cast<float>(CapsuleSegments);
            const Vec3 n(std::sin(a) * std::cos(phi), std::sin(phi), std::cos(a) * std::cos(phi));
            const Vec3 p(std::sin(a) * radius, y, std::cos(a) * radius);
            cur.push_back(b.Vertex(p, n, Vec2(static_cast<float>(i) / CapsuleSegments, (y + 1.0f) * 0.5f)));
        }
        // The first ring has nothing below it to join. Each later one adds 24 triangles, so the
        // nine bands make 216, with half of those in the two pole bands shrunk to almost no area.
        if (!prev.empty())
            for (int i = 0; i < CapsuleSegments; ++i) {
                b.Triangle(prev[i], prev[i + 1], cur[i + 1]);
                b.Triangle(prev[i], cur[i + 1], cur[i]);
            }
        // Swapping keeps both allocations, and the next pass clears the older ring before filling
        // it.
        std::swap(prev, cur);
    }
}

void Plane(Builder& b) {
    b.FlatQuad({-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f});
}

void Quad(Builder& b) {
    // Facing -Z; uv from x/y.
    const Vec3 n(0.0f, 0.0f, -1.0f);
    // Written out by hand because FlatQuad takes v from z, which is 0 at all four corners and
    // would give v = 0.5 everywhere.
    const std::uint16_t i = b.Vertex({-0.5f, -0.5f, 0.0f}, n, {0.0f, 0.0f});
    const std::uint16_t j = b.Vertex({-0.5f, 0.5f, 0.0f}, n, {0.0f, 1.0f});
    const std::uint16_t k = b.Vertex({0.5f, 0.5f, 0.0f}, n, {1.0f, 1.0f});
    const std::uint16_t l = b.Vertex({0.5f, -0.5f, 0.0f}, n, {1.0f, 0.0f});
    b.Triangle(i, j, k);
    b.Triangle(i, k, l);
}

void Ring(Builder& b) {
    // Twice the usual segments, each a quad from radius 0.4 to 0.5. Starting at the inner edge and
    // going outwards first makes the ring face +Y.
    for (int i = 0; i < RoundSegments * 2; ++i) {
        const int n = RoundSegments * 2;
        const Vec3 o0 = OnCircle(i, n, 0.5f, 0.0f), o1 = OnCircle(i + 1, n, 0.5f, 0.0f);
        const Vec3 i0 = OnCircle(i, n, 0.4f, 0.0f), i1 = OnCircle(i + 1, n, 0.4f, 0.0f);
        b.FlatQuad(i0, o0, o1, i1);
    }
}

void Arrow(Builder& b) {
    const float shaft = 0.2f;  // half width of the shaft
    const float neck = 0.0f;   // where the head begins
    // The shaft covers z from -0.5 to 0 at a width of 0.4, and the head widens to 1 and narrows to
    // its tip at z = 0.5. Both face +Y.
    b.FlatQuad({-shaft, 0.0f, -0.5f}, {-shaft, 0.0f, neck}, {shaft, 0.0f, neck}, {shaft, 0.0f, -0.5f});
    b.FlatTriangle({-0.5f, 0.0f, neck}, {0.0f, 0.0f, 0.5f}, {0.5f, 0.0f, neck});
}

}  // namespace

MeshGeometry MeshGeometry::Build(MeshKind kind) {
    MeshGeometry g;
    Builder b(g);
    // There is no default case: a kind without a case here comes back with empty lists and draws
    // nothing.
    switch (kind) {
        case MeshKind::Sphere:
            Sphere(b);
            break;
        case MeshKind::Box:
            Box(b);
            break;
        case MeshKind::Cylinder:
            Cylinder(b);
            break;
        case MeshKind::Capsule:
            Capsule(b);
            break;
        case MeshKind::Cone:
            Cone(b);
            break;
        case MeshKind::Plane:
            Plane(b);
            break;
        case MeshKind::Quad:
            Quad(b);
            break;
        case MeshKind::Disc:
            Cap(b, Vec3(0.0f), 0.5f, RoundSegments * 2, true);
            break;
        case MeshKind::Ring:
            Ring(b);
            break;
        case MeshKind::Arrow:
            Arrow(b);
            break;
    }
    return g;
}

}  // namespace Orrery::Sdl
