#pragma once
// A sprite: a rectangle of a texture with a pivot and a scale from pixels to world units, or a plain
// rectangle of one colour when it has no texture (UI panels, bars, fades). Sprite renderers and UI images
// draw it, tinted by their own colour. A sprite renderer draws a plain sprite with rounded corners (a disc
// when they meet) and a soft drop shadow when the sprite asks for them, as UI images do theirs.

#include "engine/core/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/core/ChangeStamp.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Orrery::Engine {

class Sprite : public Asset {
    ORRERY_TYPE(Sprite, Asset)

    Sprite() = default;

    /// The image; empty for a plain rectangle.
    const Texture& GetTexture() const noexcept { return texture_; }
    void SetTexture(const Texture& texture) { ChangeStamp::Assign(texture_, texture); }
    bool HasTexture() const noexcept { return !texture_.Empty(); }

    /// The sprite's own colour: the fill of a plain rectangle, multiplied with the texture otherwise.
    Color GetColor() const noexcept { return color_; }
    void SetColor(Color color) noexcept { ChangeStamp::Assign(color_, color); }

    /// Width and height in pixels (of the texture region, or of the plain rectangle).
    Vec2 Size() const noexcept { return size_; }
    void SetSize(Vec2 pixels) noexcept { ChangeStamp::Assign(size_, pixels); }
    /// Bottom-left corner of the region inside the texture, in pixels from the texture's bottom left.
    Vec2 Offset() const noexcept { return offset_; }
    void SetOffset(Vec2 pixels) noexcept { ChangeStamp::Assign(offset_, pixels); }
    /// Pixels per world unit (and per UI reference unit); always positive.
    float PixelsPerUnit() const noexcept { return pixelsPerUnit_; }
    /// Throws EngineError for a value that is not positive and finite.
    void SetPixelsPerUnit(float pixelsPerUnit);
    /// The point the sprite is placed and turned about, as a fraction of its size from the bottom left
    /// ((0.5, 0.5) is the centre).
    Vec2 Pivot() const noexcept { return pivot_; }
    void SetPivot(Vec2 pivot) noexcept { ChangeStamp::Assign(pivot_, pivot); }
    /// Nine-slice border in pixels (left, bottom, right, top): the corners keep their size when a UI image
    /// stretches the sprite. All zero for a sprite that stretches as a whole.
    Vec4 Border() const noexcept { return border_; }
    void SetBorder(Vec4 pixels) noexcept { ChangeStamp::Assign(border_, pixels); }
    /// Corner radius in pixels of a plain sprite drawn in the world, at most half its smaller side (which
    /// makes a disc of a square); 0 keeps the sharp rectangle. A textured sprite ignores it.
    float CornerRadius() const noexcept { return cornerRadius_; }
    void SetCornerRadius(float pixels) noexcept { ChangeStamp::Assign(cornerRadius_, pixels); }
    /// Opacity (0..1, times the drawn alpha) of the soft shadow under a rounded plain sprite, dropped
    /// towards its bottom edge; 0 for none.
    float ShadowOpacity() const noexcept { return shadowOpacity_; }
    void SetShadowOpacity(float opacity) noexcept { ChangeStamp::Assign(shadowOpacity_, opacity); }

    /// Size in world units: Size() / PixelsPerUnit(); zero when content gave no positive pixels per unit.
    Vec2 WorldSize() const noexcept { return pixelsPerUnit_ > 0.0f ? size_ / pixelsPerUnit_ : Vec2(0.0f); }
    /// The rectangle in the sprite's own space (world units, pivot at the origin, z = 0).
    Bounds LocalBounds() const noexcept;

  private:
    Texture texture_;
    Color color_;
    Vec2 size_{100.0f, 100.0f};
    Vec2 offset_{0.0f};
    float pixelsPerUnit_ = 100.0f;
    Vec2 pivot_{0.5f, 0.5f};
    Vec4 border_{0.0f};
    float cornerRadius_ = 0.0f;
    float shadowOpacity_ = 0.0f;
};

}  // namespace Orrery::Engine
