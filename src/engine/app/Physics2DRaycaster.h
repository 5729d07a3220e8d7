#pragma once
// Lets pointer events reach 2D colliders: the hit test the UI's event system asks when no graphic is
// under the pointer. It finds the collider under the screen point as the main camera sees the world's
// z = 0 plane. It lives here, above both, so that neither physics nor the UI knows the other.

#include <optional>

#include "engine/core/Math.h"

namespace Orrery::Engine {

class Camera;
class Scene;
class SceneObject;

class Physics2DRaycaster {
  public:
    Physics2DRaycaster() = delete;

    /// Adds the hit test to the scene's event system (creating it). The test finds the scene's 2D
    /// physics when it is asked, so colliders added later are seen.
    static void AddTo(Scene& scene);

    /// Where the ray through `screenPoint` meets the z = 0 plane, or nothing when it runs parallel to
    /// the plane or the plane lies behind the camera.
    static std::optional<Vec2> ScreenToPlanePoint(const Camera& camera, Vec2 screenPoint) noexcept;
    /// The object of the collider under `screenPoint` as the main camera sees it, on a layer the camera
    /// draws; nullptr without a main camera, 2D physics or a collider there.
    static SceneObject* ObjectAtScreenPoint(Scene& scene, Vec2 screenPoint);
};

}  // namespace Orrery::Engine
