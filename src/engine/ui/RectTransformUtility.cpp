/*
 * Builds each query on the one before it: a screen point becomes a ray, the ray is met with the
 * rectangle's plane, the hit is taken into local space, and that point is tested against the
 * rectangle. A failure at the plane step passes up as false through the later ones. No state is
 * kept between calls.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Orrery::Engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vec2 screenPoint) noexcept {
    if (camera) return camera->ScreenPointToRay(screenPoint);
    // Starting at z = -100 puts planes at z = 0 a distance of 100 ahead of the ray; an unrotated
    // rectangle below z = -100 counts as behind it.
    return Ray{Vec3(screenPoint, -100.0f), Math::Forward};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera,
                                                              Vec3& worldPoint) noexcept {
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    const Vec3 normal = rect.Rotation() * Math::Forward;
    const float facing = glm::dot(ray.direction, normal);
    // Keeps the division below away from zero. Only the size of the cosine matters, so a rectangle
    // seen from its back is hit too.
    if (std::abs(facing) < 1e-6f) return false;
    const float distance = glm::dot(rect.Position() - ray.origin, normal) / facing;
    if (distance < 0.0f) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera,
                                                              Vec2& localPoint) noexcept {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = Vec2(rect.InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) noexcept {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.Rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vec3 worldPoint) noexcept {
    return camera ? Vec2(camera->WorldToScreenPoint(worldPoint)) : Vec2(worldPoint);
}

}  // namespace Orrery::Engine
