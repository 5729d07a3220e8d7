/*
 * Ties colliders to the physics system of their scene and guards their dimensions. Enabling a
 * collider adds it to the system; disabling or destroying it removes it if it has one. Shape
 * setters store the value and reset syncedVersion_, so the edit reaches the world at the next
 * step, whereas a trigger change is passed on at once. Values written through the registered
 * fields skip the setters and are judged by CheckContent.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeLimits.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Collider, "Orrery.Engine.Collider") {
    type.Field("isTrigger", &Collider::isTrigger_);
    type.Field("center", &Collider::center_);
}
ORRERY_DEFINE_TYPE(SphereCollider, "Orrery.Engine.SphereCollider") {
    type.Field("radius", &SphereCollider::radius_);
}
ORRERY_DEFINE_TYPE(BoxCollider, "Orrery.Engine.BoxCollider") {
    type.Field("size", &BoxCollider::size_);
}
ORRERY_DEFINE_TYPE(CapsuleCollider, "Orrery.Engine.CapsuleCollider") {
    type.Field("radius", &CapsuleCollider::radius_);
    type.Field("height", &CapsuleCollider::height_);
    type.Field("direction", &CapsuleCollider::direction_);
}

// Reads the dimensions back through Shape(), so one body serves every collider type; the scale
// check after the switch applies to planes too.
void Collider::CheckContent(ContentCheck& check) const {
    using Limits = ShapeLimits;
    const ColliderDesc shape = Shape();
    switch (shape.shape) {
        case ColliderShape::Sphere:
        case ColliderShape::Capsule:
            if (!Limits::Fits(shape.radius))
                check.FieldError("radius", "a collider's radius must be " + Limits::Range() + ", found " +
                                               Limits::Text(shape.radius));
            // Negating the whole range test also reports NaN; zero and the maximum itself pass.
            if (shape.shape == ColliderShape::Capsule &&
                !(shape.height >= 0.0f && shape.height <= Limits::maxExtent))
                check.FieldError("height", "a capsule's height must be from 0 to " +
                                               Limits::Text(Limits::maxExtent) + ", found " +
                                               Limits::Text(shape.height));
            break;
        case ColliderShape::Box:
            // Shape() holds half extents, so doubling gives back the authored size: a side of 1
            // arrives as 0.5 and is checked and printed as 1.
            if (const Vec3 size = shape.halfExtents * 2.0f; !Limits::Fits(size))
                check.FieldError("size", "a box collider's size must be " + Limits::Range() +
                                             " on every axis, found " + Limits::Text(size));
            break;
        case ColliderShape::Plane:
            break;
    }
    if (const Vec3 scale = GetTransform().LossyScale(); !Limits::Fits(scale))
        check.Error("the collider's object is scaled by " + Limits::Text(scale) +
                    " (its own scale and its parents'); the physics needs a scale " + Limits::Range() +
                    " on every axis");
}

Collider::~Collider() {
    // Handles a collider destroyed while it still has a system, without counting on OnDisable
    // having run first.
    if (system_) system_->Remove(*this);
}

Rigidbody* Collider::AttachedRigidbody() const noexcept {
    return body_.Get();
}

void Collider::OnEnable() {
    PhysicsSystem::Of(GetScene()).Add(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    // Without a system there is no world entry to update, so only the stored flag changes.
    if (system_) system_->World().SetTrigger(id_, trigger);
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // The system compares the shape with what the world has at the next step.
    syncedVersion_ = 0;
}

namespace {
void RequirePositive(const Component& c, float v, const char* what) {
    // The negated comparison rejects NaN as well as zero and negatives.
    if (!(v > 0.0f)) throw EngineError(c.ToString() + ": " + what + " must be above 0");
}
}  // namespace

void SphereCollider::SetRadius(float radius) {
    // Checking before assigning means a throw leaves the old radius and the sync state untouched.
    RequirePositive(*this, radius, "radius");
    radius_ = radius;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 size) {
    // The smallest side decides: (2, 0, 1) yields 0 and throws.
    RequirePositive(*this, std::min({size.x, size.y, size.z}), "every side of the size");
    size_ = size;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    RequirePositive(*this, radius, "radius");
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // Zero is allowed here, unlike for a radius, matching the lower bound in CheckContent.
    if (height < 0.0f) throw EngineError(ToString() + ": height must not be negative");
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    direction_ = axis;
    ShapeChanged();
}

}  // namespace Orrery::Engine
