/*
 * Registers the sprite and flip fields, and derives the culling box by mirroring the sprite's
 * local rectangle and carrying it into world space.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/FieldTraits.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(SpriteRenderer, "Orrery.Engine.SpriteRenderer") {
    type.Field("sprite", &SpriteRenderer::sprite_);
    type.Field("flipX", &SpriteRenderer::flipX_);
    type.Field("flipY", &SpriteRenderer::flipY_);
}

Bounds SpriteRenderer::WorldBounds() const noexcept {
    const Transform& t = GetTransform();
    const Sprite* sprite = sprite_.Get();
    if (!sprite) return Bounds{t.Position(), t.Position()};
    Bounds local = sprite->LocalBounds();
    // A flip mirrors the rectangle about the pivot, which sits at the local origin.
    if (flipX_) local = Bounds{{-local.max.x, local.min.y, 0.0f}, {-local.min.x, local.max.y, 0.0f}};
    // Negating reverses the ends, so they are swapped as well: y from -1 to 3 becomes -3 to 1, and
    // min stays below max.
    if (flipY_) local = Bounds{{local.min.x, -local.max.y, 0.0f}, {local.max.x, -local.min.y, 0.0f}};
    return local.Transformed(t.LocalToWorldMatrix());
}

}  // namespace Orrery::Engine
