/*
 * Works out which rectangle an image covers, in the node's local space. DrawnRect pushes edges out
 * to the screen for bleeding images, and VisibleRect cuts the node's rectangle down to the filled
 * strip; neither takes the other's result into account. Setters advance the change stamp when a
 * value really changes.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/ChangeStamp.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Image, "Orrery.Engine.Image") {
    type.Field("sprite", &Image::sprite_);
    type.Field("imageType", &Image::imageType_);
    type.Field("fillMethod", &Image::fillMethod_);
    type.Field("fillOrigin", &Image::fillOrigin_);
    type.Field("fillClockwise", &Image::fillClockwise_);
    type.Field("cornerRadius", &Image::cornerRadius_);
    type.Field("shadowOpacity", &Image::shadowOpacity_);
    type.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    type.Field("bleed", &Image::bleed_);
}

Sprite* Image::GetSprite() const noexcept {
    return sprite_.Get();
}

void Image::SetSprite(Sprite* sprite) noexcept {
    if (sprite_.Get() == sprite) return;
    sprite_.Reset(sprite);
    ChangeStamp::Next();
}

void Image::SetFillAmount(float amount) noexcept {
    // NaN is replaced before clamping, since comparisons with it are false and a clamp need not
    // remove it.
    ChangeStamp::Assign(fillAmount_, std::isnan(amount) ? 0.0f : Math::Clamp01(amount));
}

Engine::Rect Image::DrawnRect() const {
    const RectTransform& node = GetRectTransform();
    const Engine::Rect rect = node.Rect();
    const Canvas* canvas = bleed_ ? GetCanvas() : nullptr;
    if (!canvas || canvas->RootRenderMode() == CanvasRenderMode::WorldSpace) return rect;
    const Canvas& root = canvas->RootCanvas();
    const RectTransform& rootNode = root.GetRectTransform();
    const Engine::Rect safe = rootNode.Rect();
    const ScreenInsets& insets = Screen::State().insets;
    // Insets are in pixels, the root's rectangle in canvas units: a 90 pixel inset at scale factor
    // 1.5 is 60 units.
    const float units = 1.0f / root.ScaleFactor();
    const Vec2 screenMin =
        safe.Min() - Vec2(static_cast<float>(insets.left), static_cast<float>(insets.bottom)) * units;
    const Vec2 screenMax =
        safe.Max() + Vec2(static_cast<float>(insets.right), static_cast<float>(insets.top)) * units;
    // The corners in the root canvas's space; an edge within half a unit of the safe area's moves out.
    Vec3 lo = rootNode.InverseTransformPoint(node.TransformPoint(Vec3(rect.Min(), 0.0f)));
    Vec3 hi = rootNode.InverseTransformPoint(node.TransformPoint(Vec3(rect.Max(), 0.0f)));
    constexpr float near = 0.5f;
    // Each edge is judged alone, so a band along the top can grow upwards while its lower edge
    // stays put.
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(lo[axis] - safe.Min()[axis]) < near) lo[axis] = screenMin[axis];
        if (std::abs(hi[axis] - safe.Max()[axis]) < near) hi[axis] = screenMax[axis];
    }
    // The componentwise minimum and maximum keep the result in order whichever way the moved
    // corners come back into local space.
    const Vec3 a = node.InverseTransformPoint(rootNode.TransformPoint(lo));
    const Vec3 b = node.InverseTransformPoint(rootNode.TransformPoint(hi));
    return Engine::Rect::MinMax(Vec2(glm::min(a, b)), Vec2(glm::max(a, b)));
}

Engine::Rect Image::VisibleRect() const {
    Engine::Rect rect = GetRectTransform().Rect();
    if (imageType_ != ImageType::Filled || fillMethod_ == FillMethod::Radial360) return rect;
    // The remainder of a negative number is negative in C++, so 2 is added before the second one:
    // origin -1 gives 1, the far edge, as does 3.
    const bool fromFar = (fillOrigin_ % 2 + 2) % 2 == 1;
    if (fillMethod_ == FillMethod::Horizontal) {
        const float width = rect.width * fillAmount_;
        // The shift needs the full width, so it comes before the width is overwritten. A width of
        // 200 filled to 0.25 from the far edge moves x by 150 and leaves 50.
        if (fromFar) rect.x += rect.width - width;
        rect.width = width;
    } else {
        const float height = rect.height * fillAmount_;
        if (fromFar) rect.y += rect.height - height;
        rect.height = height;
    }
    return rect;
}

}  // namespace Orrery::Engine
