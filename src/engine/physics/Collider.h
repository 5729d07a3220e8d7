#pragma once
// A collision shape on a scene object, attached to the nearest enabled rigid body on its object or its
// ancestors (static without one). Its physics layer is its object's. Sizes follow the object's scale.
// A collider that is disabled, deactivated or destroyed leaves the physics world at once.

#include "engine/content/ContentCheck.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Behaviour, public IContentCheck {
    ORRERY_TYPE(Collider, Behaviour)

    ~Collider() override;

    /// Refuses a size, radius or object scale the physics cannot use (see ShapeLimits).
    void CheckContent(ContentCheck& check) const override;

    bool IsTrigger() const noexcept { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Shape centre in the object's own space.
    Vec3 Center() const noexcept { return center_; }
    void SetCenter(Vec3 center);

    /// The rigid body this collider moves with, or nullptr.
    Rigidbody* AttachedRigidbody() const noexcept;
    ColliderId Id() const noexcept { return id_; }

  protected:
    Collider() = default;
    /// The shape at unit scale; sizes are scaled by the system.
    virtual ColliderDesc Shape() const = 0;
    /// Call when a shape field changes.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    bool isTrigger_ = false;
    Vec3 center_{0.0f};

    ColliderId id_;
    Handle<Rigidbody> body_;
    PhysicsSystem* system_ = nullptr;  // set while id_ is valid
    std::int32_t slot_ = -1;
    std::uint64_t syncedVersion_ = 0;
    int syncedLayer_ = 0;
    ColliderDesc syncedDesc_;
};

}  // namespace Orrery::Engine
