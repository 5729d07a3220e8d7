#include "engine/ui/Canvas.h"

#include "engine/app/Screen.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Canvas, "Orrery.Engine.Canvas") {
    type.Field("renderMode", &Canvas::renderMode_);
    type.Field("planeDistance", &Canvas::planeDistance_);
    type.Field("overrideSorting", &Canvas::overrideSorting_);
    type.Field("sortingOrder", &Canvas::sortingOrder_);
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (mode == renderMode_) return;
    renderMode_ = mode;
    RefreshRoot();
}

Canvas* Canvas::Of(const Transform& node) noexcept {
    for (const Transform* t = &node; t; t = t->Parent())
        if (Canvas* c = t->Owner().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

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
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect) throw EngineError("the canvas on \"" + Owner().Name() + "\" needs a rect transform");
    return *rect;
}

void Canvas::Awake() {
    GetRectTransform();
}

void Canvas::OnEnable() {
    if (GetScene().IsTemplate()) return;
    GetScene().System<UISystem>().AddCanvas(*this, slot_);
    RefreshRoot();
}

void Canvas::OnDisable() {
    if (UISystem* ui = GetScene().FindSystem<UISystem>()) ui->RemoveCanvas(slot_);
}

void Canvas::RefreshRoot() {
    if (!IsActiveAndEnabled() || renderMode_ == CanvasRenderMode::WorldSpace || !IsRootCanvas()) return;
    const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    float scale = scaler && scaler->IsActiveAndEnabled() ? scaler->ScaleFactorFor(screen) : 1.0f;
    if (!(scale > 0.0f)) scale = 1.0f;
    scaleFactor_ = scale;

    // One world unit per screen pixel: the rectangle spans the screen from (0, 0) to (width, height).
    RectTransform& rect = GetRectTransform();
    rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rect.SetPivot(Vec2(0.5f));
    rect.SetSizeDelta(screen / scale);
    const Vec3 position(screen * 0.5f, 0.0f);
    if (!Math::Approximately(rect.Position(), position)) rect.SetPosition(position);
    if (rect.Rotation() != Math::Identity()) rect.SetRotation(Math::Identity());
    const Transform* parent = rect.Parent();
    const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    const Vec3 local(safeDiv(scale, parentScale.x), safeDiv(scale, parentScale.y),
                     safeDiv(scale, parentScale.z));
    if (!Math::Approximately(rect.LocalScale(), local)) rect.SetLocalScale(local);
}

}  // namespace Orrery::Engine
