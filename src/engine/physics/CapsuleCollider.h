#pragma once
// A capsule collider: radius and tip-to-tip height along one axis of the object's own space.

#include "engine/physics/Collider.h"

namespace Orrery::Engine {

class CapsuleCollider final : public Collider {
    ORRERY_TYPE(CapsuleCollider, Collider)
    float Radius() const noexcept { return radius_; }
    void SetRadius(float radius);
    /// Tip to tip.
    float Height() const noexcept { return height_; }
    void SetHeight(float height);
    Axis Direction() const noexcept { return direction_; }
    void SetDirection(Axis axis);

  protected:
    ColliderDesc Shape() const override { return ColliderDesc::Capsule(radius_, height_, direction_); }

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::Axis, {"X", 0}, {"Y", 1}, {"Z", 2})
