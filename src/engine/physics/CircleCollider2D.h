#pragma once
// A circle of the 2D physics world: radius in the object's own space (scaled by the larger of the
// object's x and y scale).

#include "engine/physics/Collider2D.h"

namespace Orrery::Engine {

class CircleCollider2D final : public Collider2D {
    ORRERY_TYPE(CircleCollider2D, Collider2D)
    float Radius() const noexcept { return radius_; }
    /// Throws EngineError unless above 0.
    void SetRadius(float radius);

  protected:
    ColliderDesc2D Shape() const override { return ColliderDesc2D::Circle(radius_); }

  private:
    float radius_ = 0.5f;
};

}  // namespace Orrery::Engine
