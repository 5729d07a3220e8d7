/*
 * Registers the fields of the 2D collider types, checks their authored sizes and links them to the
 * scene's 2D physics. Enabling adds a collider to the Physics2DSystem; disabling or destroying it
 * takes it out again through system_. The setters store the value and call ShapeChanged, which
 * zeroes the synced version, so the world takes the change at a later sync and not inside the
 * setter.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeLimits.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Collider2D, "Orrery.Engine.Collider2D") {
    type.Field("isTrigger", &Collider2D::isTrigger_);
    type.Field("offset", &Collider2D::offset_);
}
ORRERY_DEFINE_TYPE(BoxCollider2D, "Orrery.Engine.BoxCollider2D") {
    type.Field("size", &BoxCollider2D::size_);
}
ORRERY_DEFINE_TYPE(CircleCollider2D, "Orrery.Engine.CircleCollider2D") {
    type.Field("radius", &CircleCollider2D::radius_);
}

void Collider2D::CheckContent(ContentCheck& check) const {
    using Limits = ShapeLimits;
    const ColliderDesc2D shape = Shape();
    if (shape.shape == ColliderShape2D::Box) {
        // The shape holds half extents, so they are doubled to test and report full sides: half
        // extents of 0.5 count as a size of 1.
        if (const Vec2 size = shape.halfExtents * 2.0f; !Limits::Fits(size))
            check.FieldError("size", "a box collider's size must be " + Limits::Range() +
                                         " on every axis, found " + Limits::Text(size));
    } else if (!Limits::Fits(shape.radius)) {
        check.FieldError("radius", "a collider's radius must be " + Limits::Range() + ", found " +
                                       Limits::Text(shape.radius));
    }
}

Collider2D::~Collider2D() {
    // system_ is null while the collider is not in the world, for example when it was disabled
    // before.
    if (system_) system_->Remove(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const noexcept {
    return body_.Get();
}

void Collider2D::OnEnable() {
    Physics2DSystem::Of(GetScene()).Add(*this);
}

void Collider2D::OnDisable() {
    if (system_) system_->Remove(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void BoxCollider2D::SetSize(Vec2 size) {
    // Written as a negated test so that NaN is refused as well; the throw comes before the write,
    // so the old size stays.
    if (!(size.x > 0.0f) || !(size.y > 0.0f))
        throw EngineError(ToString() + ": both sides of the size must be above 0");
    size_ = size;
    ShapeChanged();
}

void CircleCollider2D::SetRadius(float radius) {
    if (!(radius > 0.0f)) throw EngineError(ToString() + ": radius must be above 0");
    radius_ = radius;
    ShapeChanged();
}

}  // namespace Orrery::Engine
