#pragma once
// Decides the scale factor of the root canvas on the same object: screen pixels per canvas unit.
// Scaling with the screen size keeps a layout authored for the reference resolution. Matching the
// width or height, the factor is the screen's width ratio, its height ratio, or a blend of the two
// taken in log space (so that a screen twice as wide and half as tall gives 1 at the midpoint).
// Expanding, it is the smaller ratio: the whole reference fits on the screen, and the canvas is at
// least the reference in both directions (a tall phone gets a taller canvas, never a narrower one).
// With `followOrientation` a screen wider than tall turns the reference (its width and height
// exchanged), so one portrait reference serves landscape screens too.
//
// The "screen" is what the root canvas lays out on: the screen's safe area.

#include "engine/core/ChangeStamp.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

enum class CanvasScaleMode {
    /// A fixed scale factor.
    ConstantPixelSize = 0,
    /// Scale from the reference resolution to the screen.
    ScaleWithScreenSize = 1,
};

enum class ScreenMatchMode {
    /// The blend of the width and height ratios set by MatchWidthOrHeight.
    MatchWidthOrHeight = 0,
    /// The smaller of the two ratios.
    Expand = 1,
};

class CanvasScaler : public Behaviour {
    ORRERY_TYPE(CanvasScaler, Behaviour)

    CanvasScaler() = default;

    CanvasScaleMode ScaleMode() const noexcept { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode) noexcept { ChangeStamp::Assign(scaleMode_, mode); }
    /// The factor of the constant mode.
    float ConstantScaleFactor() const noexcept { return constantScaleFactor_; }
    void SetConstantScaleFactor(float factor) noexcept { ChangeStamp::Assign(constantScaleFactor_, factor); }
    /// The resolution the UI is authored for, in pixels.
    Vec2 ReferenceResolution() const noexcept { return referenceResolution_; }
    void SetReferenceResolution(Vec2 resolution) noexcept {
        ChangeStamp::Assign(referenceResolution_, resolution);
    }
    /// 0 matches the width, 1 the height, between blends them.
    float MatchWidthOrHeight() const noexcept { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match) noexcept { matchWidthOrHeight_ = Math::Clamp01(match); }
    ScreenMatchMode MatchMode() const noexcept { return matchMode_; }
    void SetMatchMode(ScreenMatchMode mode) noexcept { ChangeStamp::Assign(matchMode_, mode); }
    /// Whether a screen wider than tall turns the reference resolution.
    bool FollowOrientation() const noexcept { return followOrientation_; }
    void SetFollowOrientation(bool follow) noexcept { ChangeStamp::Assign(followOrientation_, follow); }

    /// The scale factor for a screen of `screenSize` pixels; 1 when the inputs are not usable (a zero
    /// or negative size or factor).
    float ScaleFactorFor(Vec2 screenSize) const noexcept;

  private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    float constantScaleFactor_ = 1.0f;
    Vec2 referenceResolution_{1080.0f, 1920.0f};
    float matchWidthOrHeight_ = 0.0f;
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    bool followOrientation_ = false;
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::CanvasScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1})
ORRERY_ENUM_NAMES(Orrery::Engine::ScreenMatchMode, {"MatchWidthOrHeight", 0}, {"Expand", 1})
