/*
 * Ties a graphic to its surroundings: its rect transform, its canvas, the groups above it and the
 * scene's UISystem. Canvas and group effects are looked up at each call, not cached here. Enabling
 * registers the graphic through slot_, and disabling hands the same slot back.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Graphic, "Orrery.Engine.Graphic") {
    type.Field("color", &Graphic::color_);
    type.Field("raycastTarget", &Graphic::raycastTarget_);
}

RectTransform& Graphic::GetRectTransform() const {
    return RectTransform::Of(*this);
}

Canvas* Graphic::GetCanvas() const noexcept {
    return Canvas::Of(GetTransform());
}

float Graphic::EffectiveAlpha() const noexcept {
    return color_.a * CanvasGroup::EffectOn(GetTransform()).alpha;
}

bool Graphic::IsRaycastable() const noexcept {
    return raycastTarget_ && IsActiveAndEnabled() && GetCanvas() &&
           CanvasGroup::EffectOn(GetTransform()).blocksRaycasts;
}

bool Graphic::Raycast(Vec2 screenPoint, const Camera* eventCamera) const {
    const Canvas* canvas = GetCanvas();
    // A world-space tree needs a camera to be seen through.
    if (!canvas || (!eventCamera && canvas->RootRenderMode() == CanvasRenderMode::WorldSpace)) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint, eventCamera);
}

// Called for its check: RectTransform::Of throws when the node has no rect transform, so the
// mistake shows at once and not at the first draw or hit test.
void Graphic::Awake() {
    GetRectTransform();
}

void Graphic::OnEnable() {
    if (GetScene().IsTemplate()) return;
    GetScene().System<UISystem>().AddGraphic(*this, slot_);
}

void Graphic::OnDisable() {
    // FindSystem, not System, so that disabling does not create a UI system.
    if (UISystem* ui = GetScene().FindSystem<UISystem>()) ui->RemoveGraphic(slot_);
}

}  // namespace Orrery::Engine
