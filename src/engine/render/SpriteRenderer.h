#pragma once
// Draws a sprite in the world, in the object's XY plane (facing -Z, towards a camera looking along +Z).

#include "engine/core/ChangeStamp.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Orrery::Engine {

class SpriteRenderer : public Renderer {
    ORRERY_TYPE(SpriteRenderer, Renderer)

    SpriteRenderer() = default;

    /// The sprite drawn; none draws nothing.
    Sprite* GetSprite() const noexcept { return sprite_.Get(); }
    void SetSprite(Sprite* sprite) noexcept {
        if (sprite_.Get() != sprite) {
            sprite_.Reset(sprite);
            ChangeStamp::Next();
        }
    }

    /// Mirrors the sprite about its pivot, left to right / top to bottom.
    bool FlipX() const noexcept { return flipX_; }
    void SetFlipX(bool flip) noexcept { ChangeStamp::Assign(flipX_, flip); }
    bool FlipY() const noexcept { return flipY_; }
    void SetFlipY(bool flip) noexcept { ChangeStamp::Assign(flipY_, flip); }

    /// The sprite's rectangle (flips applied) carried through the object's transform; without a sprite,
    /// an empty box at the object's position.
    Bounds WorldBounds() const noexcept override;

  private:
    Handle<Sprite> sprite_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace Orrery::Engine
