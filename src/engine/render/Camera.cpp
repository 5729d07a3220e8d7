/*
 * Keeps a process-wide list of enabled cameras and converts points between world space, viewport
 * fractions and pixels. The lens setters that can fail check a value first and store it through
 * ChangeStamp::Assign; the projection methods then read the fields without checking again. The
 * point conversions and the orthographic matrix share HalfExtentsAt for the size of the view, and
 * the pixel versions are thin layers that scale the viewport ones by the screen size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>
#include "engine/core/ChangeStamp.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Camera, "Orrery.Engine.Camera") {
    type.Field("orthographic", &Camera::orthographic_);
    type.Field("orthographicSize", &Camera::orthographicSize_);
    type.Field("fieldOfView", &Camera::fieldOfView_);
    type.Field("nearClipPlane", &Camera::nearClipPlane_);
    type.Field("farClipPlane", &Camera::farClipPlane_);
    // The raw field is registered, so 0 here still means following the screen, not a ratio worked
    // out by Aspect().
    type.Field("aspect", &Camera::aspect_);
    type.Field("clearFlags", &Camera::clearFlags_);
    type.Field("backgroundColor", &Camera::backgroundColor_);
    type.Field("cullingMask", &Camera::cullingMask_);
    type.Field("depth", &Camera::depth_);
}

namespace {

// Built on the first call, so it does not depend on the order in which static objects of different
// source files are set up. The pointers do not own the cameras.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// A perspective projection of a point on the camera's own plane divides by zero; it is taken as lying
// this far in front instead.
constexpr float MinimumDepth = 1e-6f;

// Throws and so never returns: setters call it before any Assign, which leaves the old lens in
// place when a value is refused.
[[noreturn]] void BadLens(const Camera& camera, const char* what, float value) {
    throw EngineError("camera " + camera.ToString() + ": " + what + ", not " + std::to_string(value));
}

}  // namespace

// ---- registry ----------------------------------------------------------------------------------

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}

void Camera::OnDisable() {
    // std::erase keeps the order of the cameras that remain, which the fallback in Main() depends
    // on, and does nothing if this camera is not listed.
    std::erase(LiveCameras(), this);
}

// Scans the list and compares tags on each call, so a changed tag counts at once.
Camera* Camera::Main() noexcept {
    const std::vector<Camera*>& cameras = LiveCameras();
    for (Camera* c : cameras)
        if (c->Owner().CompareTag(MainCameraTag)) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

// The span looks straight into the list's storage. Enabling or disabling a camera while walking it
// can leave the span dangling.
std::span<Camera* const> Camera::AllCameras() noexcept {
    return LiveCameras();
}

// ---- lens --------------------------------------------------------------------------------------

void Camera::SetOrthographicSize(float halfHeight) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(halfHeight > 0.0f) || !std::isfinite(halfHeight))
        BadLens(*this, "orthographic size must be positive", halfHeight);
    ChangeStamp::Assign(orthographicSize_, halfHeight);
}

void Camera::SetFieldOfView(float degrees) {
    // Both ends are excluded: 0 degrees gives a view of no width, and at 180 the tangent of the
    // half angle has no finite value.
    if (!(degrees > 0.0f && degrees < 180.0f))
        BadLens(*this, "field of view must lie in (0, 180) degrees", degrees);
    ChangeStamp::Assign(fieldOfView_, degrees);
}

void Camera::SetNearClipPlane(float distance) {
    if (!(distance > 0.0f && distance < farClipPlane_))
        BadLens(*this, "near plane must lie between 0 and the far plane", distance);
    ChangeStamp::Assign(nearClipPlane_, distance);
}

void Camera::SetFarClipPlane(float distance) {
    if (!(distance > nearClipPlane_) || !std::isfinite(distance))
        BadLens(*this, "far plane must lie beyond the near plane", distance);
    ChangeStamp::Assign(farClipPlane_, distance);
}

// Both checks come before either write, so a refused pair changes nothing. From planes 0.3 and
// 1000, a move to 2000 and 3000 works here, while SetNearClipPlane(2000) alone would throw.
void Camera::SetClipPlanes(float nearDistance, float farDistance) {
    if (!(nearDistance > 0.0f)) BadLens(*this, "near plane must be positive", nearDistance);
    if (!(farDistance > nearDistance) || !std::isfinite(farDistance))
        BadLens(*this, "far plane must lie beyond the near plane", farDistance);
    ChangeStamp::Assign(nearClipPlane_, nearDistance);
    ChangeStamp::Assign(farClipPlane_, farDistance);
}

float Camera::Aspect() const noexcept {
    return aspect_ > 0.0f ? aspect_ : ScreenAspect();
}

float Camera::ScreenAspect() noexcept {
    const int h = Screen::Height();
    // The casts come before the division: 1920 by 1080 gives about 1.78, where integer division
    // would give 1.
    return h > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(h) : 1.0f;
}

void Camera::SetAspect(float aspect) {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) BadLens(*this, "aspect must be positive", aspect);
    ChangeStamp::Assign(aspect_, aspect);
}

int Camera::PixelWidth() const noexcept {
    return Screen::Width();
}

int Camera::PixelHeight() const noexcept {
    return Screen::Height();
}

// ---- projection --------------------------------------------------------------------------------

Mat4 Camera::ViewMatrix() const noexcept {
    const Transform& t = GetTransform();
    // The inverse of the camera's pose. The right factor applies first, so points are shifted to
    // put the camera at the origin and then turned. The transform's scale is not read.
    return glm::mat4_cast(glm::inverse(t.Rotation())) * glm::translate(Mat4(1.0f), -t.Position());
}

Mat4 Camera::ProjectionMatrix() const noexcept {
    if (orthographic_) {
        // The distance is ignored in orthographic mode, so 0 is as good as any other. A size of 5
        // with aspect 2 spans x from -10 to 10 and y from -5 to 5.
        const Vec2 h = HalfExtentsAt(0.0f);
        return glm::orthoLH_NO(-h.x, h.x, -h.y, h.y, nearClipPlane_, farClipPlane_);
    }
    return glm::perspectiveLH_NO(fieldOfView_ * Math::Deg2Rad, Aspect(), nearClipPlane_, farClipPlane_);
}

Vec2 Camera::HalfExtentsAt(float distance) const noexcept {
    // At 60 degrees and distance 10 the half height is tan(30°) × 10, about 5.77. In perspective a
    // negative distance gives negative extents.
    const float halfHeight =
        orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * Math::Deg2Rad) * distance;
    return Vec2(halfHeight * Aspect(), halfHeight);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const noexcept {
    const Transform& t = GetTransform();
    const Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    float depth = local.z;
    if (!orthographic_ && std::abs(depth) < MinimumDepth) depth = MinimumDepth;
    const Vec2 h = HalfExtentsAt(depth);
    // The nudged depth serves only the division; the true distance is returned as z. Behind a
    // perspective camera the extents are negative, so x and y come out mirrored and callers must
    // look at the sign of z.
    return Vec3(local.x / h.x * 0.5f + 0.5f, local.y / h.y * 0.5f + 0.5f, local.z);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const noexcept {
    const Transform& t = GetTransform();
    const Vec2 h = HalfExtentsAt(viewport.z);
    // Maps 0..1 to -1..1 and scales by the half extents: x = 0.75 with a half width of 10 lands 5
    // units right of the axis.
    const Vec3 local((viewport.x * 2.0f - 1.0f) * h.x, (viewport.y * 2.0f - 1.0f) * h.y, viewport.z);
    return t.Position() + t.Rotation() * local;
}

Vec2 Camera::ScreenToViewport(Vec2 pixels) const noexcept {
    // At least 1, so that a screen without a size does not cause a division by zero.
    const float w = static_cast<float>(std::max(1, Screen::Width()));
    const float h = static_cast<float>(std::max(1, Screen::Height()));
    return Vec2(pixels.x / w, pixels.y / h);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const noexcept {
    const Vec3 v = WorldToViewportPoint(world);
    return Vec3(v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const noexcept {
    return ViewportToWorldPoint(Vec3(ScreenToViewport(Vec2(screen)), screen.z));
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const noexcept {
    const Transform& t = GetTransform();
    const Vec3 origin = ViewportToWorldPoint(Vec3(viewport, nearClipPlane_));
    if (orthographic_) return Ray{origin, t.Forward()};
    // The near plane lies in front of the camera, so this difference has a length to normalise. An
    // orthographic ray cannot use it, since its origin is off the axis and the direction would
    // slant.
    return Ray{origin, Math::Normalized(origin - t.Position())};
}

Ray Camera::ScreenPointToRay(Vec2 pixels) const noexcept {
    return ViewportPointToRay(ScreenToViewport(pixels));
}

}  // namespace Orrery::Engine
