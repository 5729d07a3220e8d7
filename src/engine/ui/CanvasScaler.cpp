/*
 * Turns a screen size into a scale factor, either a constant or one derived from the ratios of
 * screen to reference resolution. It keeps no result, so callers ask again when the size changes.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(CanvasScaler, "Orrery.Engine.CanvasScaler") {
    type.Field("scaleMode", &CanvasScaler::scaleMode_);
    type.Field("scaleFactor", &CanvasScaler::constantScaleFactor_);
    type.Field("referenceResolution", &CanvasScaler::referenceResolution_);
    // Registered as a property so that values go through the setter's clamp.
    type.Property("matchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight,
                  &CanvasScaler::SetMatchWidthOrHeight);
    type.Field("screenMatchMode", &CanvasScaler::matchMode_);
    type.Field("followOrientation", &CanvasScaler::followOrientation_);
}

float CanvasScaler::ScaleFactorFor(Vec2 screenSize) const noexcept {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor_ > 0.0f ? constantScaleFactor_ : 1.0f;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution_.x <= 0.0f ||
        referenceResolution_.y <= 0.0f)
        return 1.0f;
    Vec2 reference = referenceResolution_;
    if (followOrientation_ && (screenSize.x > screenSize.y) != (reference.x > reference.y))
        reference = Vec2(reference.y, reference.x);
    if (matchMode_ == ScreenMatchMode::Expand)
        return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    // Width ratio 1 and height ratio 4 have logs 0 and 2; halfway is 1, giving a factor of 2.
    return std::exp2(Math::LerpUnclamped(logWidth, logHeight, matchWidthOrHeight_));
}

}  // namespace Orrery::Engine
