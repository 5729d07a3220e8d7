#pragma once
// A sphere collider: radius in the object's own space (scaled by the largest axis of its scale).

#include "engine/physics/Collider.h"

namespace Orrery::Engine {

class SphereCollider final : public Collider {
    ORRERY_TYPE(SphereCollider, Collider)
    float Radius() const noexcept { return radius_; }
    void SetRadius(float radius);

  protected:
    ColliderDesc Shape() const override { return ColliderDesc::Sphere(radius_); }

  private:
    float radius_ = 0.5f;
};

}  // namespace Orrery::Engine
