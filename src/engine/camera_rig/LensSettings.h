#pragma once
// The lens a virtual camera asks for: what the camera brain gives the real camera while that virtual
// camera is live.

#include "engine/core/Reflection.h"

namespace Orrery::Engine {

class Object;

struct LensSettings {
    ORRERY_RECORD(LensSettings)

    /// Half the view's height in world units (orthographic cameras).
    float orthographicSize = 5.0f;
    /// Vertical field of view in degrees (perspective cameras).
    float fieldOfView = 60.0f;
    /// Width / height of the view; 0 reads the screen's.
    float aspect = 0.0f;
    /// Near and far plane distances along forward, world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    /// The aspect in use: `aspect` when set, otherwise the screen's width / height.
    float Aspect() const noexcept;
    /// Half the view's width in world units for an orthographic lens: orthographicSize × Aspect().
    float OrthographicWidth() const noexcept { return orthographicSize * Aspect(); }

    /// False when a value is out of range: sizes not positive, aspect negative, field of view outside
    /// (0, 180), planes not 0 < near < far, or anything not finite.
    bool Valid() const noexcept;
    /// Throws EngineError naming `owner` and the value at fault unless Valid().
    void Check(const Object& owner) const;

    friend bool operator==(const LensSettings&, const LensSettings&) = default;
};

}  // namespace Orrery::Engine
