#pragma once
// A camera: where the world is seen from and how it is projected onto the screen. The object's transform
// gives the pose: the camera looks along its +Z (forward) with +Y up and +X to the right. Screen points
// are in pixels with (0, 0) at the bottom left and (width, height) at the top right; viewport points are
// the same as fractions of the screen. The third coordinate of a screen or viewport point is the distance
// from the camera along its forward axis, in world units.
//
// The matrices are for a backend that draws with these conventions: ViewMatrix() takes world points to
// the camera's space (x right, y up, z forward, so left-handed), ProjectionMatrix() takes those to clip
// space with depth in [-1, 1] (near to far), as OpenGL ES expects.

#include <cstdint>
#include <span>
#include "engine/core/ChangeStamp.h"

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

/// What a camera draws before the scene.
enum class CameraClear {
    /// The scene's sky material (RenderSettings), or the background colour without one.
    Sky,
    /// The background colour.
    SolidColor,
    /// Keeps the colour of cameras drawn before; clears depth only.
    DepthOnly,
    /// Clears nothing.
    Nothing,
};

class Camera : public Behaviour {
    ORRERY_TYPE(Camera, Behaviour)

    static constexpr const char* MainCameraTag = "MainCamera";

    Camera() = default;

    /// The first live camera tagged "MainCamera", else the first live camera, else nullptr. Live cameras
    /// are those enabled on active objects, in the order they became live.
    static Camera* Main() noexcept;
    /// Every live camera in the order it became live (transient: changes as cameras come and go).
    static std::span<Camera* const> AllCameras() noexcept;

    bool Orthographic() const noexcept { return orthographic_; }
    void SetOrthographic(bool orthographic) noexcept { ChangeStamp::Assign(orthographic_, orthographic); }
    /// Half the view's height in world units (orthographic cameras). Throws EngineError unless positive.
    float OrthographicSize() const noexcept { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight);
    /// Vertical field of view in degrees (perspective cameras). Throws EngineError outside (0, 180).
    float FieldOfView() const noexcept { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    /// Distances of the near and far planes along forward, world units. Throw EngineError unless
    /// 0 < near < far.
    float NearClipPlane() const noexcept { return nearClipPlane_; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const noexcept { return farClipPlane_; }
    void SetFarClipPlane(float distance);
    /// Both planes at once (so that a move past the other plane's old distance is not refused).
    void SetClipPlanes(float nearDistance, float farDistance);
    /// Width / height of the view: the value set, or the screen's while none is set.
    float Aspect() const noexcept;
    /// The screen's width / height (1 while the screen has no height).
    static float ScreenAspect() noexcept;
    /// Throws EngineError unless positive.
    void SetAspect(float aspect);
    /// Goes back to following the screen's aspect.
    void ResetAspect() noexcept { aspect_ = 0.0f; }

    CameraClear ClearFlags() const noexcept { return clearFlags_; }
    void SetClearFlags(CameraClear flags) noexcept { ChangeStamp::Assign(clearFlags_, flags); }
    Color BackgroundColor() const noexcept { return backgroundColor_; }
    void SetBackgroundColor(Color color) noexcept { ChangeStamp::Assign(backgroundColor_, color); }
    /// Physics/render layers this camera draws (bit n for layer n).
    std::uint32_t CullingMask() const noexcept { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) noexcept { ChangeStamp::Assign(cullingMask_, mask); }
    /// Cameras draw in ascending depth.
    float Depth() const noexcept { return depth_; }
    void SetDepth(float depth) noexcept { ChangeStamp::Assign(depth_, depth); }

    /// The screen's size in pixels (cameras draw to the whole screen).
    int PixelWidth() const noexcept;
    int PixelHeight() const noexcept;

    Mat4 ViewMatrix() const noexcept;
    Mat4 ProjectionMatrix() const noexcept;
    Mat4 ViewProjectionMatrix() const noexcept { return ProjectionMatrix() * ViewMatrix(); }

    /// Half the view's width and height in world units at `distance` along forward (the same at every
    /// distance for an orthographic camera).
    Vec2 HalfExtentsAt(float distance) const noexcept;

    /// World point → (x, y) as fractions of the view, z = distance along forward. For a perspective camera
    /// a point on the camera's own plane (z = 0) has no projection; it is taken as lying just in front.
    Vec3 WorldToViewportPoint(Vec3 world) const noexcept;
    /// Viewport point (z = distance along forward) → world point.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const noexcept;
    /// World point → pixels, z = distance along forward.
    Vec3 WorldToScreenPoint(Vec3 world) const noexcept;
    /// Pixels with z = distance along forward → world point. z = 0 gives a point on the camera's own
    /// plane: for an orthographic camera under the pixel, for a perspective camera the camera's position.
    Vec3 ScreenToWorldPoint(Vec3 screen) const noexcept;
    /// The ray from the near plane through the viewport point: along forward for an orthographic camera,
    /// away from the camera's position for a perspective one. Unit direction.
    Ray ViewportPointToRay(Vec2 viewport) const noexcept;
    Ray ScreenPointToRay(Vec2 pixels) const noexcept;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Vec2 ScreenToViewport(Vec2 pixels) const noexcept;

    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float aspect_ = 0.0f;  // 0: the screen's
    CameraClear clearFlags_ = CameraClear::Sky;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    float depth_ = 0.0f;
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::CameraClear, {"Sky", 0}, {"SolidColor", 1}, {"DepthOnly", 2},
                  {"Nothing", 3})
