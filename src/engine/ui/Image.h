#pragma once
// A UI image: a sprite (or a plain rectangle without one) stretched over the node's rectangle and tinted
// by the graphic's colour. A filled image shows only a part of itself: a horizontal or vertical fill a
// strip from its origin edge, a radial fill a sector turning from its origin; the fill amount says how
// much, from 0 (nothing) to 1 (all). A bleeding image reaches past the screen's safe area: each of its
// edges that lies on an edge of its root canvas (which spans the safe area) is drawn out to the screen's
// edge, so a backdrop or a band along an edge covers the notch and the corners while what is laid out
// on it stays clear of them.

#include "engine/core/ChangeStamp.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

namespace Orrery::Engine {

class Sprite;

enum class ImageType {
    /// The whole sprite over the whole rectangle.
    Simple = 0,
    /// Corners kept at their size by the sprite's border, the rest stretched.
    Sliced = 1,
    /// Part of the image, by fill method and amount.
    Filled = 2,
};

enum class FillMethod {
    /// From the left edge (origin 0) or the right edge (origin 1).
    Horizontal = 0,
    /// From the bottom edge (origin 0) or the top edge (origin 1).
    Vertical = 1,
    /// A sector about the centre starting at the bottom (origin 0), right (1), top (2) or left (3).
    Radial360 = 2,
};

class Image : public Graphic {
    ORRERY_TYPE(Image, Graphic)

    Image() = default;

    /// The sprite, or nullptr for a plain rectangle (or when the sprite asset is gone).
    Sprite* GetSprite() const noexcept;
    void SetSprite(Sprite* sprite) noexcept;
    ImageType GetImageType() const noexcept { return imageType_; }
    void SetImageType(ImageType type) noexcept { ChangeStamp::Assign(imageType_, type); }
    FillMethod GetFillMethod() const noexcept { return fillMethod_; }
    void SetFillMethod(FillMethod method) noexcept { ChangeStamp::Assign(fillMethod_, method); }
    /// The edge or angle the fill starts from (see FillMethod); taken modulo the method's count.
    int FillOrigin() const noexcept { return fillOrigin_; }
    void SetFillOrigin(int origin) noexcept { ChangeStamp::Assign(fillOrigin_, origin); }
    /// Radial fills: turn clockwise from the origin (else counter-clockwise).
    bool FillClockwise() const noexcept { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) noexcept { ChangeStamp::Assign(fillClockwise_, clockwise); }
    /// Clamped to [0, 1] (a value that is not a number counts as 0).
    float FillAmount() const noexcept { return fillAmount_; }
    void SetFillAmount(float amount) noexcept;

    /// The part of the rectangle (local space) that shows: the strip of a horizontal or vertical fill,
    /// the whole rectangle otherwise (a radial fill shows a sector of it).
    Engine::Rect VisibleRect() const;

    /// Whether edges on the safe area's edges are drawn out to the screen's (see above).
    bool Bleed() const noexcept { return bleed_; }
    void SetBleed(bool bleed) noexcept { ChangeStamp::Assign(bleed_, bleed); }
    /// The rectangle the image is drawn over (local space): the node's rectangle, out to the screen's
    /// edges where it bleeds. Hits still take the node's rectangle.
    Engine::Rect DrawnRect() const;

    /// Rounded corners of a plain (sprite-less, unfilled) image, in canvas units; 0 for square ones.
    float CornerRadius() const noexcept { return cornerRadius_; }
    void SetCornerRadius(float radius) noexcept { ChangeStamp::Assign(cornerRadius_, radius); }
    /// Opacity of the soft drop shadow under a rounded image (as soft as its corners are round), 0 for
    /// none.
    float ShadowOpacity() const noexcept { return shadowOpacity_; }
    void SetShadowOpacity(float opacity) noexcept { ChangeStamp::Assign(shadowOpacity_, opacity); }

  private:
    Handle<Sprite> sprite_;
    ImageType imageType_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    float cornerRadius_ = 0.0f;
    float shadowOpacity_ = 0.0f;
    bool bleed_ = false;
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2})
ORRERY_ENUM_NAMES(Orrery::Engine::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2})
