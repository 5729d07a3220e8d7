/*
 * Works out how many screen pixels one canvas unit takes, from a fixed factor or from the screen's
 * size against the reference resolution; non-positive inputs give 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(CanvasScaler, "Orrery.Engine.CanvasScaler") {
    type.Field("scaleMode", &CanvasScaler::scaleMode_);
    type.Field("scaleFactor", &CanvasScaler::constantScaleFactor_);
    type.Field("referenceResolution", &CanvasScaler::referenceResolution_);
    type.Property("matchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight,
                  &CanvasScaler::SetMatchWidthOrHeight);
}

float CanvasScaler::ScaleFactorFor(Vec2 screenSize) const noexcept {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor_ > 0.0f ? constantScaleFactor_ : 1.0f;
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution_.x <= 0.0f ||
        referenceResolution_.y <= 0.0f)
        return 1.0f;
    // Blending logarithms lets a doubled width and a halved height cancel out at a match of 0.5.
    // With twice the reference width and equal height, match 0 gives 2, match 1 gives 1 and 0.5
    // gives about 1.41.
    const float logWidth = std::log2(screenSize.x / referenceResolution_.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution_.y);
    return std::exp2(Math::LerpUnclamped(logWidth, logHeight, matchWidthOrHeight_));
}

}  // namespace Orrery::Engine
