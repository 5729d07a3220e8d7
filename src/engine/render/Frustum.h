#pragma once
// The volume a camera sees, as six planes facing inwards, for culling renderers by their bounding boxes.

#include <array>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace Orrery::Engine {

class Camera;

/// A plane dot(normal, p) + distance = 0; points with a positive signed distance lie on the normal's side.
struct Plane {
    Vec3 normal{Math::Up};
    float distance = 0.0f;

    /// The plane through `point` with the unit `normal`.
    static Plane FromNormalAndPoint(Vec3 normal, Vec3 point) noexcept {
        return Plane{normal, -glm::dot(normal, point)};
    }
    float SignedDistance(Vec3 p) const noexcept { return glm::dot(normal, p) + distance; }
};

class Frustum {
  public:
    enum Side { Left, Right, Bottom, Top, Near, Far };

    /// The camera's current view volume (pose from its transform, lens and aspect as they are now).
    static Frustum FromCamera(const Camera& camera) noexcept;

    /// True when the box may be seen: it lies at least partly inside every plane. Conservative: a box
    /// just outside a corner of the volume can count as seen, one that overlaps it never counts as not.
    bool Intersects(const Bounds& bounds) const noexcept;
    /// True when the point lies inside or on the volume.
    bool Contains(Vec3 point) const noexcept;

    /// Unit normals, facing inwards.
    const std::array<Plane, 6>& Planes() const noexcept { return planes_; }

  private:
    std::array<Plane, 6> planes_;
};

}  // namespace Orrery::Engine
