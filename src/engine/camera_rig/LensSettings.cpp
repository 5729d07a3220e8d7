/*
 * Registers the lens fields for reflection, resolves the aspect and tests the values in two ways.
 * Valid gives a plain yes or no, while Check goes through the same conditions one by one and
 * throws for the first that fails.
 */
#include "engine/camera_rig/LensSettings.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(LensSettings, "Orrery.Engine.LensSettings") {
    type.Field("orthographicSize", &LensSettings::orthographicSize);
    type.Field("fieldOfView", &LensSettings::fieldOfView);
    type.Field("aspect", &LensSettings::aspect);
    type.Field("nearClipPlane", &LensSettings::nearClipPlane);
    type.Field("farClipPlane", &LensSettings::farClipPlane);
}

// Zero, negative and NaN values all fail the comparison and fall back to the screen's aspect.
float LensSettings::Aspect() const noexcept {
    return aspect > 0.0f ? aspect : Camera::ScreenAspect();
}

// NaN fails every comparison here, so it is refused like any value out of range. The near plane
// has no finite test because a finite far plane beyond it already rules infinity out.
bool LensSettings::Valid() const noexcept {
    return orthographicSize > 0.0f && std::isfinite(orthographicSize) && fieldOfView > 0.0f &&
           fieldOfView < 180.0f && aspect >= 0.0f && std::isfinite(aspect) && nearClipPlane > 0.0f &&
           farClipPlane > nearClipPlane && std::isfinite(farClipPlane);
}

// Must refuse the same values as Valid, or an invalid lens would pass unreported. Near and far
// planes both at 0.3, for example, fail the last test.
void LensSettings::Check(const Object& owner) const {
    const auto fail = [&](const char* what, float value) {
        throw EngineError(owner.ToString() + ": lens " + what + ", not " + std::to_string(value));
    };
    if (!(orthographicSize > 0.0f) || !std::isfinite(orthographicSize))
        fail("orthographic size must be positive", orthographicSize);
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f))
        fail("field of view must lie in (0, 180) degrees", fieldOfView);
    if (!(aspect >= 0.0f) || !std::isfinite(aspect))
        fail("aspect must be positive (or 0 for the screen's)", aspect);
    if (!(nearClipPlane > 0.0f)) fail("near plane must be positive", nearClipPlane);
    if (!(farClipPlane > nearClipPlane) || !std::isfinite(farClipPlane))
        fail("far plane must lie beyond the near plane", farClipPlane);
}

}  // namespace Orrery::Engine
