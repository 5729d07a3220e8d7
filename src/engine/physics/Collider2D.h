#pragma once
// A shape of the 2D physics world on a scene object, attached to the nearest enabled 2D rigid body on
// its object or its ancestors (static in the world without one). It lies in the x, y plane at the
// object's world (x, y); its physics layer is its object's, its size follows the object's scale. A
// collider that is disabled, deactivated or destroyed leaves the world at once: nothing touches it and
// point queries (and so pointer events) no longer find it.

#include "engine/content/ContentCheck.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Physics2DSystem;
class Rigidbody2D;

class Collider2D : public Behaviour, public IContentCheck {
    ORRERY_TYPE(Collider2D, Behaviour)

    ~Collider2D() override;

    /// Refuses a size or radius the physics cannot use (see ShapeLimits).
    void CheckContent(ContentCheck& check) const override;

    /// Triggers overlap others and push nothing.
    bool IsTrigger() const noexcept { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Shape centre in the object's own space (x, y).
    Vec2 Offset() const noexcept { return offset_; }
    void SetOffset(Vec2 offset);

    /// The 2D rigid body this collider moves with, or nullptr.
    Rigidbody2D* AttachedRigidbody() const noexcept;
    /// The collider in the 2D world while enabled and active (invalid otherwise).
    Collider2DId Id() const noexcept { return id_; }

  protected:
    Collider2D() = default;
    /// The shape at unit scale, centred on the object; the system scales and poses it.
    virtual ColliderDesc2D Shape() const = 0;
    /// Call when a shape field changes: the world takes it before the next step or query.
    void ShapeChanged() noexcept { syncedVersion_ = 0; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2DSystem;
    friend class Rigidbody2D;

    bool isTrigger_ = false;
    Vec2 offset_{0.0f};

    Collider2DId id_;
    Handle<Rigidbody2D> body_;
    Physics2DSystem* system_ = nullptr;  // set while id_ is valid
    std::int32_t slot_ = -1;
    std::uint64_t syncedVersion_ = 0;
    int syncedLayer_ = 0;
};

}  // namespace Orrery::Engine
