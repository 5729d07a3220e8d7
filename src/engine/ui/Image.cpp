/*
 * Holds the image's appearance settings and works out which part of its rectangle shows. Changes
 * that take effect advance the ChangeStamp. The fill amount is registered through its setter,
 * which keeps it in [0, 1], so the strip from VisibleRect stays within the rectangle.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include "engine/core/ChangeStamp.h"

#include "engine/core/FieldTraits.h"
#include "engine/render/Sprite.h"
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
    // NaN is handled first because its comparisons are false, so a clamp cannot be relied on to
    // remove it.
    ChangeStamp::Assign(fillAmount_, std::isnan(amount) ? 0.0f : Math::Clamp01(amount));
}

Engine::Rect Image::VisibleRect() const {
    Engine::Rect rect = GetRectTransform().Rect();
    if (imageType_ != ImageType::Filled || fillMethod_ == FillMethod::Radial360) return rect;
    // The remainder of a negative number is negative or zero in C++, hence the added 2: origin -1
    // gives 1, the far edge.
    const bool fromFar = (fillOrigin_ % 2 + 2) % 2 == 1;
    if (fillMethod_ == FillMethod::Horizontal) {
        const float width = rect.width * fillAmount_;
        // For x -100, width 200 and amount 0.25, the strip is 50 wide and x becomes 50, ending at
        // the right edge, 100.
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
