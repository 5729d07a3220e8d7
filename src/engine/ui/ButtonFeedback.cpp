#include "engine/ui/ButtonFeedback.h"

#include "engine/core/FieldTraits.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(ButtonFeedback, "Orrery.Engine.ButtonFeedback") {
    type.Field("pressedScale", &ButtonFeedback::pressedScale);
    type.Field("pressedShade", &ButtonFeedback::pressedShade);
    type.Field("hoverShade", &ButtonFeedback::hoverShade);
}

void ButtonFeedback::OnEnable() {
    // The authored look, taken once: it is what the button returns to.
    if (!captured_) {
        captured_ = true;
        if (const Image* image = Owner().GetComponent<Image>()) baseColor_ = image->GetColor();
        baseScale_ = GetTransform().LocalScale();
    }
    Apply();
}

void ButtonFeedback::OnDisable() {
    // A press or hover cut short by a closing panel is forgotten; OnEnable restores the look.
    pressed_ = hovered_ = false;
}

void ButtonFeedback::OnPointerDown(const PointerEventData& /*data*/) {
    pressed_ = true;
    Apply();
}

void ButtonFeedback::OnPointerUp(const PointerEventData& /*data*/) {
    pressed_ = false;
    Apply();
}

void ButtonFeedback::Update(float /*dt*/) {
    const PointerState& pointer = Input::Pointer();
    bool over = false;
    // A lifted finger hovers nothing: only a mouse at rest over the button lights it.
    if (!pointer.held && !pointer.touch) {
        const Canvas* canvas = Owner().GetComponentInParent<Canvas>();
        const Camera* camera = canvas && canvas->RenderMode() != CanvasRenderMode::ScreenSpaceOverlay
                                   ? canvas->WorldCamera()
                                   : nullptr;
        if (const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform()))
            over = RectTransformUtility::RectangleContainsScreenPoint(*rect, pointer.position, camera);
    }
    if (over != hovered_) {
        hovered_ = over;
        Apply();
    }
}

void ButtonFeedback::Apply() {
    if (!captured_) return;
    const float shade = pressed_ ? pressedShade : hovered_ ? hoverShade : 1.0f;
    if (Image* image = Owner().GetComponent<Image>())
        image->SetColor(
            Color{baseColor_.r * shade, baseColor_.g * shade, baseColor_.b * shade, baseColor_.a});
    GetTransform().SetLocalScale(pressed_ ? baseScale_ * pressedScale : baseScale_);
}

}  // namespace Orrery::Engine
