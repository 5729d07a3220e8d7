/*
 * Keeps root screen-space canvases sized and placed, and answers which canvas governs a node.
 * Enabling a canvas registers it with the UI system and runs RefreshRoot, which stores the scale
 * factor, sizes the rectangle and ends in Place, by way of PlaceInFront when there is a camera.
 * The questions about parents, roots and sorting walk up the tree on each call, so they hold no
 * cached state to invalidate.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Canvas, "Orrery.Engine.Canvas") {
    type.Field("renderMode", &Canvas::renderMode_);
    type.Field("worldCamera", &Canvas::worldCamera_);
    type.Field("planeDistance", &Canvas::planeDistance_);
    type.Field("overrideSorting", &Canvas::overrideSorting_);
    type.Field("sortingOrder", &Canvas::sortingOrder_);
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (mode == renderMode_) return;
    renderMode_ = mode;
    RefreshRoot();
}

Camera* Canvas::WorldCamera() const noexcept {
    return worldCamera_.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_.Reset(camera);
    RefreshRoot();
}

// Mode and camera are both read from the root, so those set on a nested canvas have no effect
// here.
Camera* Canvas::EventCamera() const noexcept {
    const Canvas& root = RootCanvas();
    switch (root.renderMode_) {
        case CanvasRenderMode::ScreenSpaceOverlay:
            return nullptr;
        case CanvasRenderMode::ScreenSpaceCamera:
            return root.WorldCamera();
        case CanvasRenderMode::WorldSpace:
            if (Camera* c = root.WorldCamera()) return c;
            return Camera::Main();
    }
    return nullptr;
}

Canvas* Canvas::Of(const Transform& node) noexcept {
    for (const Transform* t = &node; t; t = t->Parent())
        if (Canvas* c = t->Owner().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// The search starts at the parent because Of also considers the node it is given, which would find
// this canvas itself.
Canvas* Canvas::ParentCanvas() const noexcept {
    const Transform* parent = GetTransform().Parent();
    return parent ? Of(*parent) : nullptr;
}

Canvas& Canvas::RootCanvas() noexcept {
    Canvas* c = this;
    while (Canvas* up = c->ParentCanvas())
        c = up;
    return *c;
}

const Canvas& Canvas::RootCanvas() const noexcept {
    return const_cast<Canvas*>(this)->RootCanvas();
}

// With a root of order 5, a plain nested canvas resolves to the root and 5, while one that
// overrides with 2 stops at itself.
const Canvas& Canvas::SortingCanvas() const noexcept {
    const Canvas* c = this;
    while (!c->overrideSorting_) {
        const Canvas* up = c->ParentCanvas();
        if (!up) break;
        c = up;
    }
    return *c;
}

RectTransform& Canvas::GetRectTransform() const {
    return RectTransform::Of(*this);
}

// The result is dropped: the call is made so that a missing rect transform fails here and not at
// first layout.
void Canvas::Awake() {
    GetRectTransform();
}

void Canvas::OnEnable() {
    if (GetScene().IsTemplate()) return;
    GetScene().System<UISystem>().AddCanvas(*this, slot_);
    EventSystem::Of(GetScene());
    RefreshRoot();
}

void Canvas::OnDisable() {
    if (UISystem* ui = GetScene().FindSystem<UISystem>()) ui->RemoveCanvas(slot_);
}

void Canvas::RefreshRoot() {
    // Canvases turned away here keep their last rectangle and scaleFactor_.
    if (!IsActiveAndEnabled() || renderMode_ == CanvasRenderMode::WorldSpace || !IsRootCanvas()) return;
    const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const Rect safe = Screen::SafeArea();
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    float scale = scaler && scaler->IsActiveAndEnabled() ? scaler->ScaleFactorFor(safe.Size()) : 1.0f;
    // Written as a negation so that NaN is caught too; the size below is divided by this value.
    if (!(scale > 0.0f)) scale = 1.0f;
    scaleFactor_ = scale;

    RectTransform& rect = GetRectTransform();
    // A safe area of 1080x1920 at scale 1.5 gives 720x1280 units, which Place scales back up to
    // cover the same pixels.
    const Vec2 size = safe.Size() / scale;
    rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    // The centred pivot matches the centre points handed to Place as the position.
    rect.SetPivot(Vec2(0.5f));
    rect.SetSizeDelta(size);
    if (const Camera* camera = renderMode_ == CanvasRenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr) {
        PlaceInFront(*camera, screen, safe);
        return;
    }
    // One world unit per screen pixel: the screen spans (0, 0) to (width, height) and the rectangle
    // its safe area.
    Place(rect, Vec3(safe.Center(), 0.0f), Math::Identity(), scale);
}

// Relies on scaleFactor_ already being set by RefreshRoot. With a half height of 5 and a screen
// 1000 pixels tall, a pixel is 0.01 world units; at scale factor 2 a canvas unit is then 0.02.
void Canvas::PlaceInFront(const Camera& camera, Vec2 screen, const Rect& safe) {
    const Transform& eye = camera.GetTransform();
    const Vec2 half = camera.HalfExtentsAt(planeDistance_);
    // World units per screen pixel on the plane; the safe area's centre off the view's centre.
    const float perPixel = screen.y > 0.0f ? 2.0f * half.y / screen.y : 1.0f;
    const Vec2 off = (safe.Center() - 0.5f * screen) * perPixel;
    const Vec3 centre =
        eye.Position() + eye.Forward() * planeDistance_ + eye.Right() * off.x + eye.Up() * off.y;
    Place(GetRectTransform(), centre, eye.Rotation(), perPixel * scaleFactor_);
}

void Canvas::Place(RectTransform& rect, Vec3 position, Quat rotation, float worldScale) {
    // Only real changes touch the transform, so a still canvas does not look moved every frame.
    if (!Math::Approximately(rect.Position(), position)) rect.SetPosition(position);
    if (Math::Angle(rect.Rotation(), rotation) > 1e-3f) rect.SetRotation(rotation);
    const Transform* parent = rect.Parent();
    const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
    // The wanted world scale is divided by the parent's: 0.02 under a parent scaled by 2 becomes
    // 0.01 locally. A zero parent axis leaves the value undivided, avoiding an infinite scale.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    const Vec3 local(safeDiv(worldScale, parentScale.x), safeDiv(worldScale, parentScale.y),
                     safeDiv(worldScale, parentScale.z));
    if (!Math::Approximately(rect.LocalScale(), local)) rect.SetLocalScale(local);
}

}  // namespace Orrery::Engine
