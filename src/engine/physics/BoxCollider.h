#pragma once
// A box collider: full size in the object's own space (scaled per axis).

#include "engine/physics/Collider.h"

namespace Orrery::Engine {

class BoxCollider final : public Collider {
    ORRERY_TYPE(BoxCollider, Collider)
    /// Full size in the object's own space.
    Vec3 Size() const noexcept { return size_; }
    void SetSize(Vec3 size);

  protected:
    ColliderDesc Shape() const override { return ColliderDesc::Box(size_ * 0.5f); }

  private:
    Vec3 size_{1.0f};
};

}  // namespace Orrery::Engine
