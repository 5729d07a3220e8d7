#include "engine/render/Frustum.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

Frustum Frustum::FromCamera(const Camera& camera) noexcept {
    const Transform& t = camera.GetTransform();
    const Quat rotation = t.Rotation();
    const Vec3 position = t.Position();
    const Vec3 forward = rotation * Math::Forward;
    const float nearDistance = camera.NearClipPlane(), farDistance = camera.FarClipPlane();

    Frustum f;
    f.planes_[Near] = Plane::FromNormalAndPoint(forward, position + forward * nearDistance);
    f.planes_[Far] = Plane::FromNormalAndPoint(-forward, position + forward * farDistance);
    if (camera.Orthographic()) {
        // Side planes are parallel to forward, half a view away from the axis.
        const Vec2 h = camera.HalfExtentsAt(0.0f);
        const Vec3 right = rotation * Math::Right, up = rotation * Math::Up;
        f.planes_[Left] = Plane::FromNormalAndPoint(right, position - right * h.x);
        f.planes_[Right] = Plane::FromNormalAndPoint(-right, position + right * h.x);
        f.planes_[Bottom] = Plane::FromNormalAndPoint(up, position - up * h.y);
        f.planes_[Top] = Plane::FromNormalAndPoint(-up, position + up * h.y);
    } else {
        // Side planes pass through the camera; at unit depth the view spans ±h. The inward normal of the
        // left plane, which holds (-h.x, y, 1), is (1, 0, h.x) in the camera's space, and so on.
        const Vec2 h = camera.HalfExtentsAt(1.0f);
        const auto side = [&](Vec3 local) {
            return Plane::FromNormalAndPoint(rotation * glm::normalize(local), position);
        };
        f.planes_[Left] = side({1.0f, 0.0f, h.x});
        f.planes_[Right] = side({-1.0f, 0.0f, h.x});
        f.planes_[Bottom] = side({0.0f, 1.0f, h.y});
        f.planes_[Top] = side({0.0f, -1.0f, h.y});
    }
    return f;
}

bool Frustum::Intersects(const Bounds& bounds) const noexcept {
    for (const Plane& p : planes_) {
        // The box corner furthest along the plane's normal; if even that lies outside, all of it does.
        const Vec3 corner{p.normal.x >= 0.0f ? bounds.max.x : bounds.min.x,
                          p.normal.y >= 0.0f ? bounds.max.y : bounds.min.y,
                          p.normal.z >= 0.0f ? bounds.max.z : bounds.min.z};
        if (p.SignedDistance(corner) < 0.0f) return false;
    }
    return true;
}

bool Frustum::Contains(Vec3 point) const noexcept {
    for (const Plane& p : planes_)
        if (p.SignedDistance(point) < 0.0f) return false;
    return true;
}

}  // namespace Orrery::Engine
