/*
 * Passes a 2D body's settings, velocity and pose to the physics world while the component is
 * registered there. system_ decides the path: when it is null, settings wait in the fields and
 * poses go through the transform. Enabling registers the body; disabling or destruction removes
 * it.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Rigidbody2D, "Orrery.Engine.Rigidbody2D") {
    type.Field("bodyType", &Rigidbody2D::bodyType_);
    type.Field("gravityScale", &Rigidbody2D::gravityScale_);
}

Rigidbody2D::~Rigidbody2D() {
    if (system_) system_->Remove(*this);
}

void Rigidbody2D::OnEnable() {
    Physics2DSystem::Of(GetScene()).Add(*this);
}

void Rigidbody2D::OnDisable() {
    // The local copy outlives Remove, which clears the link. Colliders reattach only afterwards,
    // so their search skips this body and finds the next one up.
    if (Physics2DSystem* s = system_) {
        s->Remove(*this);
        s->ReattachColliders(Owner());
    }
}

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType_ = type;
    if (system_) system_->World().SetType(id_, type);
}

void Rigidbody2D::SetGravityScale(float scale) {
    // Checked before storing, so a rejected value changes nothing; zero and negative scales pass.
    if (!std::isfinite(scale)) throw EngineError(ToString() + ": gravity scale must be a finite number");
    gravityScale_ = scale;
    if (system_) system_->World().SetGravityScale(id_, scale);
}

Vec2 Rigidbody2D::Velocity() const {
    return system_ ? system_->World().LinearVelocity(id_) : Vec2(0.0f);
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    // Outside the world the velocity is dropped, not kept for later.
    if (system_) system_->World().SetLinearVelocity(id_, velocity);
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (system_) {
        system_->World().MovePosition(id_, position);
        return;
    }
    Transform& t = GetTransform();
    t.SetPosition(Vec3(position, t.Position().z));
}

void Rigidbody2D::MoveRotation(float angleDegrees) {
    if (system_) {
        system_->World().MoveRotation(id_, angleDegrees);
        return;
    }
    Transform& t = GetTransform();
    Vec3 euler = t.EulerAngles();
    euler.z = angleDegrees;
    t.SetEulerAngles(euler);
}

Vec2 Rigidbody2D::Position() const {
    return system_ ? system_->World().Position(id_) : Vec2(GetTransform().Position());
}

float Rigidbody2D::Rotation() const {
    if (system_) return system_->World().Angle(id_);
    // A right axis of (0, 1) gives 90 degrees; a 270 degree turn reads as -90.
    const Vec3 right = GetTransform().Rotation() * Math::Right;
    return std::atan2(right.y, right.x) * Math::Rad2Deg;
}

}  // namespace Orrery::Engine
