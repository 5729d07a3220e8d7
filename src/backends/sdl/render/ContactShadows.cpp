#include "backends/sdl/render/ContactShadows.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace Orrery::Sdl {

using Engine::MeshKind;
using Engine::Vec3;

namespace {

// Just above the surface the mesh stands on, so the footprint wins the depth test against it.
constexpr float Lift = 0.004f;
// A round footprint is this much wider than the mesh, and dark over this inner part of its radius.
constexpr float RoundSpread = 1.5f, RoundCore = 0.3f;
// A box's footprint reaches this far past its sides, at most (lower boxes reach less).
constexpr float BoxMargin = 0.35f;

bool Round(MeshKind kind) noexcept {
    return kind == MeshKind::Sphere || kind == MeshKind::Cylinder || kind == MeshKind::Capsule ||
           kind == MeshKind::Cone;
}

}  // namespace

void ContactShadows::Add(MeshKind kind, const Engine::Bounds& world, float opacity, Vec3 toLight) {
    if (opacity <= 0.0f) return;
    const Vec3 size = world.Size();
    const Vec3 centre = world.Center();
    Instance footprint;
    footprint.color = Engine::Vec4(0.0f, 0.02f, 0.08f, std::min(opacity, 1.0f));
    Vec3 at(centre.x, world.min.y + Lift, centre.z);
    Vec3 scale(1.0f);
    if (Round(kind)) {
        const float diameter = std::max(size.x, size.z) * RoundSpread;
        // The shadow falls away from the sun, more so the higher the middle of the mesh stands.
        const float height = centre.y - world.min.y;
        if (toLight.y > 1e-3f) {
            at.x -= toLight.x / toLight.y * height;
            at.z -= toLight.z / toLight.y * height;
        }
        scale = Vec3(diameter, 1.0f, diameter);
        footprint.fill = Engine::Vec4(static_cast<float>(FillMode::Footprint), RoundCore, RoundCore, 0.0f);
    } else if (kind == MeshKind::Box) {
        const float margin = BoxMargin * std::min(1.0f, size.y);
        scale = Vec3(size.x + 2.0f * margin, 1.0f, size.z + 2.0f * margin);
        footprint.fill =
            Engine::Vec4(static_cast<float>(FillMode::Footprint), size.x / scale.x, size.z / scale.z, 0.0f);
    } else {
        return;
    }
    footprint.model = glm::scale(glm::translate(Engine::Mat4(1.0f), at), scale);
    BatchKey key;
    key.mesh = MeshKind::Plane;
    batches_.Add(key, footprint);
}

}  // namespace Orrery::Sdl
