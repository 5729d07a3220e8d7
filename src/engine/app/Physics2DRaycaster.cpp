/*
 * Turns a screen point into the scene object under it by intersecting the main camera's ray with
 * the z = 0 plane and asking 2D physics which collider covers that point. AddTo registers this as
 * a callback that looks up physics and camera on each call, so either may appear, change or go
 * missing between hit tests.
 */
#include "engine/app/Physics2DRaycaster.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"

namespace Orrery::Engine {

void Physics2DRaycaster::AddTo(Scene& scene) {
    // The scene outlives its event system's hit tests: its teardown clears them first.
    EventSystem::Of(scene).AddRaycaster(EventSystem::Raycaster(
        [&scene](Vec2 screenPoint) { return ObjectAtScreenPoint(scene, screenPoint); }));
}

std::optional<Vec2> Physics2DRaycaster::ScreenToPlanePoint(const Camera& camera, Vec2 screenPoint) noexcept {
    const Ray ray = camera.ScreenPointToRay(screenPoint);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::abs(ray.direction.z) < 1e-6f) return std::nullopt;
    // Solves origin.z + distance * direction.z = 0: origin z -10 with direction z 0.5 gives 20,
    // while direction z -0.5 gives -20, a plane behind the ray, rejected next.
    const float distance = -ray.origin.z / ray.direction.z;
    if (distance < 0.0f) return std::nullopt;
    return Vec2(ray.GetPoint(distance));
}

SceneObject* Physics2DRaycaster::ObjectAtScreenPoint(Scene& scene, Vec2 screenPoint) {
    Physics2DSystem* physics = scene.FindSystem<Physics2DSystem>();
    const Camera* camera = Camera::Main();
    if (!physics || !camera) return nullptr;
    const std::optional<Vec2> point = ScreenToPlanePoint(*camera, screenPoint);
    if (!point) return nullptr;
    Collider2D* c = physics->OverlapPoint(*point, camera->CullingMask());
    return c ? &c->Owner() : nullptr;
}

}  // namespace Orrery::Engine
