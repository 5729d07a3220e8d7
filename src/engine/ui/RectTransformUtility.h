#pragma once
// Conversions between screen points (pixels, (0, 0) at the bottom left) and rect transforms. The camera
// is the event camera of the rectangle's canvas: nullptr for a screen-space overlay canvas, whose world
// units are screen pixels, so a screen point lies on the canvas at world (x, y).

#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace Orrery::Engine {

class Camera;
class RectTransform;

class RectTransformUtility {
  public:
    /// The ray through `screenPoint`: the camera's, or without one a ray along +Z through (x, y).
    static Ray ScreenPointToRay(const Camera* camera, Vec2 screenPoint) noexcept;
    /// Where the ray through `screenPoint` meets the plane of `rect`, in world space. False (and
    /// `worldPoint` untouched) when the ray runs parallel to the plane or the plane lies behind it.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* camera, Vec3& worldPoint) noexcept;
    /// The same point in `rect`'s local space (x, y; relative to its pivot, like Rect()).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* camera, Vec2& localPoint) noexcept;
    /// Whether `screenPoint` falls inside `rect` (half-open on its maximum edges).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                             const Camera* camera) noexcept;
    /// A world point in screen pixels: through the camera, or without one its (x, y).
    static Vec2 WorldToScreenPoint(const Camera* camera, Vec3 worldPoint) noexcept;
};

}  // namespace Orrery::Engine
