#pragma once
// A half-line in world space: what the camera casts through a screen point and what physics ray casts
// take.

#include "engine/core/Math.h"

namespace Orrery::Engine {

struct Ray {
    Vec3 origin{0.0f};
    /// Unit length when made by the engine; callers that build rays by hand should normalise it.
    Vec3 direction{Math::Forward};

    /// The point `distance` world units along the ray.
    Vec3 GetPoint(float distance) const noexcept { return origin + direction * distance; }
};

}  // namespace Orrery::Engine
