/*
 * Registers the sprite's fields, guards the pixel scale and derives the local rectangle from size,
 * scale and pivot.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/TextureTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Sprite, "Orrery.Engine.Sprite") {
    type.Field("texture", &Sprite::texture_);
    type.Field("color", &Sprite::color_);
    type.Field("size", &Sprite::size_);
    type.Field("offset", &Sprite::offset_);
    type.Field("pixelsPerUnit", &Sprite::pixelsPerUnit_);
    type.Field("pivot", &Sprite::pivot_);
    type.Field("border", &Sprite::border_);
    type.Field("cornerRadius", &Sprite::cornerRadius_);
    type.Field("shadowOpacity", &Sprite::shadowOpacity_);
}

void Sprite::SetPixelsPerUnit(float pixelsPerUnit) {
    // The negated comparison also rejects NaN, which compares false with everything.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit))
        throw EngineError("sprite \"" + Path() + "\": pixels per unit must be positive, not " +
                          std::to_string(pixelsPerUnit));
    pixelsPerUnit_ = pixelsPerUnit;
}

Bounds Sprite::LocalBounds() const noexcept {
    const Vec2 size = WorldSize();
    // A 200 by 100 pixel sprite at 100 pixels per unit measures 2 by 1; with the pivot at (0.5,
    // 0.5), low is (-1, -0.5) and the opposite corner (1, 0.5).
    const Vec2 low = -pivot_ * size;
    return Bounds{Vec3(low, 0.0f), Vec3(low + size, 0.0f)};
}

}  // namespace Orrery::Engine
