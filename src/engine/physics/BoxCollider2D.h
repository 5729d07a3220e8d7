#pragma once
// A box of the 2D physics world: full width and height in the object's own space (scaled per axis).

#include "engine/physics/Collider2D.h"

namespace Orrery::Engine {

class BoxCollider2D final : public Collider2D {
    ORRERY_TYPE(BoxCollider2D, Collider2D)
    /// Full width and height in the object's own space.
    Vec2 Size() const noexcept { return size_; }
    /// Throws EngineError unless both sides are above 0.
    void SetSize(Vec2 size);

  protected:
    ColliderDesc2D Shape() const override { return ColliderDesc2D::Box(size_ * 0.5f); }

  private:
    Vec2 size_{1.0f};
};

}  // namespace Orrery::Engine
