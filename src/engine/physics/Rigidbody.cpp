/*
 * Holds a body's settings in fields and, while system_ is set, passes each change on to the
 * physics world under id_. Without a system the setters only store their value, and moves write
 * straight to the transform. Describe() gathers the same fields into one description, so settings
 * made before registration are not lost. Pose reads choose between the world and the transform,
 * depending on which is newer.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Rigidbody, "Orrery.Engine.Rigidbody") {
    type.Field("mass", &Rigidbody::mass_);
    type.Field("drag", &Rigidbody::drag_);
    type.Field("angularDrag", &Rigidbody::angularDrag_);
    type.Field("useGravity", &Rigidbody::useGravity_);
    type.Field("isKinematic", &Rigidbody::isKinematic_);
    type.Field("detectCollisions", &Rigidbody::detectCollisions_);
    type.Field("continuous", &Rigidbody::continuous_);
    type.Field("interpolation", &Rigidbody::interpolation_);
}

// The sweep filter given to the world carries this object's address, so a body still registered
// has to be removed before the object goes.
Rigidbody::~Rigidbody() {
    if (system_) system_->Remove(*this);
}

BodyDesc Rigidbody::Describe() const {
    BodyDesc d;
    d.type = isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
    d.position = GetTransform().Position();
    d.rotation = GetTransform().Rotation();
    // Zero, negative or NaN mass is described as 1: a mass_ of -2 gives 1 here, while the field
    // keeps -2.
    d.mass = mass_ > 0.0f ? mass_ : 1.0f;
    d.useGravity = useGravity_;
    d.detectCollisions = detectCollisions_;
    d.continuous = continuous_;
    d.interpolation = interpolation_;
    d.sweepFilter = Filter();
    d.linearDamping = drag_;
    d.angularDamping = angularDrag_;
    return d;
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Of(GetScene()).Add(*this);
}

void Rigidbody::OnDisable() {
    // The pointer is copied first, so the second call does not depend on system_ still being set
    // after Remove.
    if (PhysicsSystem* s = system_) {
        s->Remove(*this);
        s->ReattachColliders(Owner());
    }
}

void Rigidbody::SetMass(float mass) {
    // The negated test also rejects NaN, and throwing before the assignment leaves the old mass in
    // place.
    if (!(mass > 0.0f)) throw EngineError(ToString() + ": mass must be above 0");
    mass_ = mass;
    if (system_) system_->World().SetMass(id_, mass);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (system_) system_->World().SetType(id_, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (system_) system_->World().SetUseGravity(id_, useGravity);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    detectCollisions_ = detect;
    if (system_) system_->World().SetDetectCollisions(id_, detect);
}

void Rigidbody::SetInterpolation(BodyInterpolation interpolation) {
    interpolation_ = interpolation;
    if (system_) system_->World().SetInterpolation(id_, interpolation);
}

// With this set, a kinematic body's queued position is swept and can stop short at a surface;
// otherwise the body is placed at the target directly.
void Rigidbody::SetContinuous(bool continuous) {
    continuous_ = continuous;
    if (system_) system_->World().SetContinuous(id_, continuous);
}

void Rigidbody::SetSweepStops(SweepStops stops) {
    sweepStops_ = stops;
    // Filter() reads sweepStops_, so it must be built after the assignment above.
    if (system_) system_->World().SetSweepFilter(id_, Filter());
}

SweepFilter Rigidbody::Filter() const noexcept {
    return sweepStops_ ? SweepFilter{&Rigidbody::Stops, this} : SweepFilter{};
}

// Called in the middle of a sweep for a hit that passed the trigger, layer and angle tests.
// Returning false leaves the nearest hit unchanged, so the body passes through; a collider that
// cannot be looked up blocks.
bool Rigidbody::Stops(const void* body, ColliderId other) {
    const auto& self = *static_cast<const Rigidbody*>(body);
    const Collider* collider = self.system_ ? self.system_->ColliderOf(other) : nullptr;
    return !collider || self.sweepStops_(*collider);
}

Vec3 Rigidbody::Velocity() const {
    return system_ ? system_->World().LinearVelocity(id_) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    // Without a system the velocity is dropped, not kept for later.
    if (system_) system_->World().SetLinearVelocity(id_, velocity);
}

void Rigidbody::AddVelocityChange(Vec3 deltaVelocity) {
    if (system_) system_->World().AddVelocityChange(id_, deltaVelocity);
}

// The world's step applies queued moves before simulating for kinematic bodies and after it for
// dynamic ones.
void Rigidbody::MovePosition(Vec3 position) {
    if (system_)
        system_->World().MovePosition(id_, position);
    else
        GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (system_)
        system_->World().MoveRotation(id_, glm::normalize(rotation));
    else
        GetTransform().SetRotation(rotation);
}

void Rigidbody::MovePositionAndRotation(Vec3 position, Quat rotation) {
    if (system_) {
        system_->World().MovePositionAndRotation(id_, position, glm::normalize(rotation));
    } else {
        GetTransform().SetRotation(rotation);
        GetTransform().SetPosition(position);
    }
}

// A transform written since the last sync is newer than the world's pose (the next step places the
// body there), so moves computed from Position() start where the body will really be.
bool Rigidbody::TransformAhead() const noexcept {
    // Any difference counts: with 7 synced and 8 current, reads come from the transform until the
    // two match again.
    return GetTransform().WorldVersion() != syncedVersion_;
}

Vec3 Rigidbody::Position() const {
    return system_ && !TransformAhead() ? system_->World().Position(id_) : GetTransform().Position();
}
Quat Rigidbody::Rotation() const {
    return system_ && !TransformAhead() ? system_->World().Rotation(id_) : GetTransform().Rotation();
}

void Rigidbody::GetPositionAndRotation(Vec3& position, Quat& rotation) const {
    // One test covers both values, so position and rotation always come from the same source.
    if (system_ && !TransformAhead()) {
        system_->World().GetPositionAndRotation(id_, position, rotation);
    } else {
        position = GetTransform().Position();
        rotation = GetTransform().Rotation();
    }
}

}  // namespace Orrery::Engine
