// PhysicsWorld: construction, bodies, colliders, layers. Stepping and events are in PhysicsWorldStep.cpp,
// ray casts in PhysicsWorldQueries.cpp, the state behind the world in PhysicsWorldState.cpp and the adapters
// to Bullet in PhysicsWorldBullet.cpp; the mapping onto Bullet is described in internal/PhysicsWorldState.h.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Errors.h"
#include "engine/physics/internal/PhysicsChecks.h"
#include "engine/physics/internal/PhysicsWorldState.h"

namespace Orrery::Engine {

using namespace PhysicsInternal;

namespace {

constexpr const char* Owner = PhysicsWorld::State::Owner;

// Puts the class name in front of the text and hands over to the shared Fail. Since it is
// noreturn, the checks below can call it as the last act of a branch without returning a value.
[[noreturn]] void Fail(const char* where, const std::string& what) {
    PhysicsInternal::Fail(Owner, where, what);
}

void CheckLayer(int layer, const char* where) {
    PhysicsInternal::CheckLayer(layer, Owner, where);
}

// Looks only at the sizes the given shape uses, so a box may carry any radius. Callers run it
// before they store anything, which means a rejected size leaves the world as it was.
void CheckShape(const ColliderDesc& d, const char* where) {
    switch (d.shape) {
        case ColliderShape::Sphere:
            if (!Positive(d.radius))
                Fail(where, "sphere radius " + std::to_string(d.radius) + " is not above 0");
            break;
        case ColliderShape::Box:
            if (!Positive(d.halfExtents.x) || !Positive(d.halfExtents.y) || !Positive(d.halfExtents.z))
                Fail(where, "box half extents must all be above 0");
            break;
        case ColliderShape::Capsule:
            if (!Positive(d.radius))
                Fail(where, "capsule radius " + std::to_string(d.radius) + " is not above 0");
            // Height 0 passes. The isfinite test is needed for NaN, because NaN < 0 is false and
            // would otherwise slip through.
            if (!std::isfinite(d.height) || d.height < 0.0f)
                Fail(where, "capsule height " + std::to_string(d.height) + " is negative");
            break;
        case ColliderShape::Plane:
            break;
    }
}

/// Changes a collider's size after checking that its shape has that size and the new value is valid.
template <class Accepts, class Change>
void Reshape(PhysicsWorld::State& s, ColliderId id, const char* where, const char* otherwise, Accepts accepts,
             Change change) {
    ColliderRecord& c = s.ColliderAt(id, where);
    if (!accepts(c.desc.shape)) Fail(where, "collider " + IdText(id) + " is " + otherwise);
    // The change is tried on a copy. SetRadius(-1) on a sphere of radius 0.5 sets the copy to -1,
    // CheckShape throws, and the record still says 0.5.
    ColliderDesc changed = c.desc;
    change(changed);
    CheckShape(changed, where);
    // RebuildShape is given only the slot, so the new size has to be in the record before the
    // call.
    c.desc = changed;
    s.RebuildShape(id.index);
}

}  // namespace

// ---- PhysicsWorld: construction --------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : state_(std::make_unique<State>(settings)) {}
// Defined here because unique_ptr needs the complete State type to delete it, and the public
// header only declares that type.
PhysicsWorld::~PhysicsWorld() = default;

// ---- bodies ----------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    // Only a dynamic body needs a mass now. A static or kinematic one may be created with mass 0;
    // SetType makes the same test if it is turned dynamic later.
    if (desc.type == BodyType::Dynamic && !Positive(desc.mass))
        Fail("CreateBody", "mass " + std::to_string(desc.mass) + " of a dynamic body is not above 0");
    State& s = *state_;
    BodyRecord record;
    record.desc = desc;
    // LinearVelocity answers from this field for as long as the body has no core.
    record.storedVelocity = desc.linearVelocity;
    const std::uint32_t slot = s.bodies.Insert(std::move(record));
    // Only dynamic bodies get a core, here and in SetType, so the tests of b.core in the other
    // methods tell simulated bodies from the rest. The record must be in the table first, as both
    // calls find it by slot.
    if (desc.type == BodyType::Dynamic) {
        s.CreateCore(slot);
        s.RebuildCore(slot);
    }
    return s.BodyIdOf(slot);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    State& s = *state_;
    BodyRecord& b = s.BodyAt(id, "DestroyBody");
    // A copy, because the last loop still needs the slots after the record that owns the list has
    // been erased.
    const std::vector<std::uint32_t> attached = b.colliders;
    for (std::uint32_t c : attached) {
        ColliderRecord& rec = s.colliders.At(c);
        // The world pose must be taken while the collider still belongs to the body. It then
        // replaces the local pose, which is read as a world pose once there is no body: with an
        // unrotated body at (10, 0, 0) and a collider at local (1, 0, 0), (11, 0, 0) is stored.
        const btTransform pose = s.ColliderWorldTransform(rec);
        s.Eject(c);
        rec.desc.localPosition = ToVec3(pose.getOrigin());
        rec.desc.localRotation = ToQuat(pose.getRotation());
    }
    s.DestroyCore(id.index);
    // A move still queued for this slot would otherwise reach the next step, where the slot is
    // empty or belongs to another body.
    std::erase(s.pendingMoves, id.index);
    for (std::uint32_t c : attached)
        s.colliders.At(c).body = NoSlot;
    s.bodies.Erase(id.index);
    // Comes last, when the colliders no longer name a body, so they enter the world as static ones
    // at the poses stored above.
    for (std::uint32_t c : attached)
        s.Insert(c);
}

bool PhysicsWorld::Exists(BodyId id) const noexcept {
    return state_->bodies.Find(id.index, id.generation) != nullptr;
}

BodyType PhysicsWorld::Type(BodyId id) const {
    return state_->BodyAt(id, "Type").desc.type;
}

void PhysicsWorld::SetType(BodyId id, BodyType type) {
    State& s = *state_;
    BodyRecord& b = s.BodyAt(id, "SetType");
    if (b.desc.type == type) return;
    // Both conditions are tested before anything is taken out of the world, so a throw leaves the
    // body in its old type. The plane test is needed because a plane may be attached quite
    // properly while the body is static or kinematic; CreateCollider and SetBody refuse it only on
    // a body that is already dynamic.
    if (type == BodyType::Dynamic) {
        if (!Positive(b.desc.mass)) Fail("SetType", "mass of body " + IdText(id) + " is not above 0");
        for (std::uint32_t c : b.colliders)
            if (s.colliders.At(c).desc.shape == ColliderShape::Plane)
                Fail("SetType", "body " + IdText(id) + " has a plane collider and cannot be dynamic");
    }
    // The colliders leave under the old type, before the core goes. Depending on the type they can
    // be children of the core or objects of their own, and ReinsertBody puts them back in the form
    // the new type calls for.
    for (std::uint32_t c : b.colliders)
        s.Eject(c);
    s.DestroyCore(id.index);
    b.desc.type = type;
    if (type == BodyType::Dynamic) s.CreateCore(id.index);
    s.ReinsertBody(id.index);
}

float PhysicsWorld::Mass(BodyId id) const {
    return state_->BodyAt(id, "Mass").desc.mass;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    State& s = *state_;
    BodyRecord& b = s.BodyAt(id, "SetMass");
    if (!Positive(mass)) Fail("SetMass", "mass " + std::to_string(mass) + " is not above 0");
    // Without a core the mass is only remembered, ready for a later SetType to Dynamic.
    b.desc.mass = mass;
    if (b.core) s.RebuildCore(id.index);
}

bool PhysicsWorld::UseGravity(BodyId id) const {
    return state_->BodyAt(id, "UseGravity").desc.useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    State& s = *state_;
    BodyRecord& b = s.BodyAt(id, "SetUseGravity");
    b.desc.useGravity = useGravity;
    if (!b.core) return;
    // Flag and value are both needed. The flag keeps Bullet's world from giving the body the world
    // gravity again, while setGravity changes the value the body holds right now.
    b.core->setFlags(useGravity ? b.core->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : b.core->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.core->setGravity(useGravity ? s.world->getGravity() : btVector3(0.0f, 0.0f, 0.0f));
    // A sleeping body is not simulated, so without waking it would stay where it is although its
    // gravity has changed.
    b.core->activate(true);
}

bool PhysicsWorld::DetectCollisions(BodyId id) const {
    return state_->BodyAt(id, "DetectCollisions").desc.detectCollisions;
}

void PhysicsWorld::SetDetectCollisions(BodyId id, bool detect) {
    State& s = *state_;
    BodyRecord& b = s.BodyAt(id, "SetDetectCollisions");
    if (b.desc.detectCollisions == detect) return;
    b.desc.detectCollisions = detect;
    // Forgetting comes before the colliders leave; otherwise the next step would see the pairs as
    // ended and could report trigger exits. Nothing is forgotten when detection is switched on, as
    // the colliders have no pairs then.
    if (!detect)
        for (std::uint32_t c : b.colliders)
            s.ForgetPairs(c);
    s.ReinsertBody(id.index);
}

bool PhysicsWorld::Continuous(BodyId id) const {
    return state_->BodyAt(id, "Continuous").desc.continuous;
}

void PhysicsWorld::SetContinuous(BodyId id, bool continuous) {
    State& s = *state_;
    BodyRecord& b = s.BodyAt(id, "SetContinuous");
    if (b.desc.continuous == continuous) return;
    b.desc.continuous = continuous;
    // Without a core the flag is only stored.
    if (b.core) s.RebuildCore(id.index);
}

void PhysicsWorld::SetSweepFilter(BodyId id, SweepFilter filter) {
    state_->BodyAt(id, "SetSweepFilter").desc.sweepFilter = filter;
}

BodyInterpolation PhysicsWorld::Interpolation(BodyId id) const {
    return state_->BodyAt(id, "Interpolation").desc.interpolation;
}

void PhysicsWorld::SetInterpolation(BodyId id, BodyInterpolation interpolation) {
    state_->BodyAt(id, "SetInterpolation").desc.interpolation = interpolation;
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    BodyRecord& b = state_->BodyAt(id, "SetDamping");
    b.desc.linearDamping = linear;
    b.desc.angularDamping = angular;
    // Bullet clamps both values to 0..1 on the core; the record keeps them as passed.
    if (b.core) b.core->setDamping(linear, angular);
}

Vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
    const BodyRecord& b = state_->BodyAt(id, "LinearVelocity");
    // Bullet changes the velocity of a dynamic body during a step, so the core is asked and the
    // stored value counts only for bodies without one.
    return b.core ? ToVec3(b.core->getLinearVelocity()) : b.storedVelocity;
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
    BodyRecord& b = state_->BodyAt(id, "SetLinearVelocity");
    if (b.core) {
        b.core->setLinearVelocity(ToBt(velocity));
        // Setting a velocity does not wake a Bullet body, and a sleeping one would not move with
        // it.
        b.core->activate(true);
    } else {
        b.storedVelocity = velocity;
    }
}

void PhysicsWorld::AddVelocityChange(BodyId id, Vec3 deltaVelocity) {
    // Reads and writes back at once, so several calls before a step add up: from (1, 0, 0), two
    // changes of (0, 2, 0) give (1, 4, 0).
    const Vec3 v = LinearVelocity(id);
    SetLinearVelocity(id, v + deltaVelocity);
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRecord& b = state_->BodyAt(id, "AngularVelocity");
    return b.core ? ToVec3(b.core->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity) {
    BodyRecord& b = state_->BodyAt(id, "SetAngularVelocity");
    // Ignored without an error for static and kinematic bodies, for which AngularVelocity reports
    // zero.
    if (!b.core) return;
    b.core->setAngularVelocity(ToBt(velocity));
    b.core->activate(true);
}

void PhysicsWorld::MovePosition(BodyId id, Vec3 position) {
    BodyRecord& b = state_->BodyAt(id, "MovePosition");
    b.movePosition = position;
    // Position and rotation targets have a flag each, so that one can be queued without the other.
    // The current pose in desc is not touched here, and Position() goes on reporting it until the
    // move is applied.
    b.hasMovePosition = true;
    state_->QueueMove(b, id.index);
}

void PhysicsWorld::MoveRotation(BodyId id, Quat rotation) {
    BodyRecord& b = state_->BodyAt(id, "MoveRotation");
    // Rotations are stored at unit length, whatever the caller passes. For a zero quaternion glm
    // returns the identity.
    b.moveRotation = glm::normalize(rotation);
    b.hasMoveRotation = true;
    state_->QueueMove(b, id.index);
}

void PhysicsWorld::MovePositionAndRotation(BodyId id, Vec3 position, Quat rotation) {
    BodyRecord& b = state_->BodyAt(id, "MovePositionAndRotation");
    b.movePosition = position;
    b.hasMovePosition = true;
    b.moveRotation = glm::normalize(rotation);
    b.hasMoveRotation = true;
    state_->QueueMove(b, id.index);
}

void PhysicsWorld::SetPose(BodyId id, Vec3 position, Quat rotation) {
    BodyRecord& b = state_->BodyAt(id, "SetPose");
    // The record is written first, since PlaceBodyObjects is told only the slot and not the new
    // pose.
    b.desc.position = position;
    b.desc.rotation = glm::normalize(rotation);
    state_->PlaceBodyObjects(id.index, true);
}

Vec3 PhysicsWorld::Position(BodyId id) const {
    // The pose comes from the record for every body type, never from the Bullet core. Code that
    // moves a body must therefore write desc.position and desc.rotation as well.
    return state_->BodyAt(id, "Position").desc.position;
}

Quat PhysicsWorld::Rotation(BodyId id) const {
    return state_->BodyAt(id, "Rotation").desc.rotation;
}

void PhysicsWorld::GetPositionAndRotation(BodyId id, Vec3& position, Quat& rotation) const {
    const BodyRecord& b = state_->BodyAt(id, "GetPositionAndRotation");
    position = b.desc.position;
    rotation = b.desc.rotation;
}

// ---- colliders -------------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc, BodyId body) {
    State& s = *state_;
    // All checks come before the Insert below, so a throw leaves no half-made collider behind.
    CheckShape(desc, "CreateCollider");
    CheckLayer(desc.layer, "CreateCollider");
    std::uint32_t bodySlot = NoSlot;
    // An invalid id asks for a static collider, whereas a valid id of a body that is gone throws
    // in BodyAt.
    if (body.Valid()) {
        const BodyRecord& b = s.BodyAt(body, "CreateCollider");
        if (desc.shape == ColliderShape::Plane && b.desc.type == BodyType::Dynamic)
            Fail("CreateCollider", "a plane collider cannot be attached to dynamic body " + IdText(body));
        bodySlot = body.index;
    }
    ColliderRecord record;
    record.desc = desc;
    record.desc.localRotation = glm::normalize(desc.localRotation);
    record.body = bodySlot;
    record.shape = MakeShape(desc);
    const std::uint32_t slot = s.colliders.Insert(std::move(record));
    // The link is kept on both sides, in the record and in the body's list. DestroyBody and
    // SetType walk that list, and a collider absent from it would be left pointing at an erased
    // body.
    if (bodySlot != NoSlot) s.bodies.At(bodySlot).colliders.push_back(slot);
    s.Insert(slot);
    return s.ColliderIdOf(slot);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    State& s = *state_;
    ColliderRecord& c = s.ColliderAt(id, "DestroyCollider");
    s.ForgetPairs(id.index);
    // Eject tells whether the collider was a child of the body's core. If so, the core has to be
    // rebuilt, and only after the slot has left the list, as RebuildCore works from the body
    // alone.
    const bool wasChild = s.Eject(id.index);
    if (c.body != NoSlot) {
        std::erase(s.bodies.At(c.body).colliders, id.index);
        if (wasChild) s.RebuildCore(c.body);
    }
    s.colliders.Erase(id.index);
}

bool PhysicsWorld::Exists(ColliderId id) const noexcept {
    return state_->colliders.Find(id.index, id.generation) != nullptr;
}

BodyId PhysicsWorld::Body(ColliderId id) const {
    return state_->BodyIdOf(state_->ColliderAt(id, "Body").body);
}

void PhysicsWorld::SetBody(ColliderId id, BodyId body, Vec3 localPosition, Quat localRotation) {
    State& s = *state_;
    ColliderRecord& c = s.ColliderAt(id, "SetBody");
    std::uint32_t bodySlot = NoSlot;
    if (body.Valid()) {
        const BodyRecord& b = s.BodyAt(body, "SetBody");
        if (c.desc.shape == ColliderShape::Plane && b.desc.type == BodyType::Dynamic)
            Fail("SetBody", "a plane collider cannot be attached to dynamic body " + IdText(body));
        bodySlot = body.index;
    }
    const std::uint32_t oldBody = c.body;
    // Eject must run while the record still names the old body. The old core is rebuilt only after
    // both lists are up to date, and Insert follows last with the new pose. Naming the present
    // body again also works: the slot leaves the list and returns at its end.
    const bool wasChild = s.Eject(id.index);
    if (oldBody != NoSlot) std::erase(s.bodies.At(oldBody).colliders, id.index);
    c.body = bodySlot;
    c.desc.localPosition = localPosition;
    c.desc.localRotation = glm::normalize(localRotation);
    if (bodySlot != NoSlot) s.bodies.At(bodySlot).colliders.push_back(id.index);
    if (wasChild) s.RebuildCore(oldBody);
    s.Insert(id.index);
}

void PhysicsWorld::SetLocalPose(ColliderId id, Vec3 localPosition, Quat localRotation) {
    State& s = *state_;
    ColliderRecord& c = s.ColliderAt(id, "SetLocalPose");
    c.desc.localPosition = localPosition;
    c.desc.localRotation = glm::normalize(localRotation);
    // A child has no Bullet object of its own to move, because its pose is part of the core's
    // shape. A collider with its own object is moved directly, and one with neither only has its
    // stored pose changed.
    if (c.childIndex >= 0) {
        s.RebuildCore(c.body);
    } else if (c.object) {
        const btTransform pose = s.ColliderWorldTransform(c);
        c.object->setWorldTransform(pose);
        c.object->setInterpolationWorldTransform(pose);
        if (c.motion) c.motion->pose = pose;
        // Refreshes the bounding box in the broadphase, so that a ray cast before the next step
        // looks for the collider at its new place.
        s.world->updateSingleAabb(c.object.get());
    }
}

Vec3 PhysicsWorld::WorldPosition(ColliderId id) const {
    const State& s = *state_;
    return ToVec3(s.ColliderWorldTransform(s.ColliderAt(id, "WorldPosition")).getOrigin());
}

Quat PhysicsWorld::WorldRotation(ColliderId id) const {
    const State& s = *state_;
    return ToQuat(s.ColliderWorldTransform(s.ColliderAt(id, "WorldRotation")).getRotation());
}

const ColliderDesc& PhysicsWorld::Desc(ColliderId id) const {
    // A reference into the live record: copy it if it must outlast changes to the colliders. For a
    // collider without a body, localPosition and localRotation are its world pose.
    return state_->ColliderAt(id, "Desc").desc;
}

bool PhysicsWorld::Enabled(ColliderId id) const {
    return state_->ColliderAt(id, "Enabled").desc.enabled;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    State& s = *state_;
    ColliderRecord& c = s.ColliderAt(id, "SetEnabled");
    if (c.desc.enabled == enabled) return;
    // Has to precede Reinsert, or the pairs would look as if they had ended by themselves.
    if (!enabled) s.ForgetPairs(id.index);
    c.desc.enabled = enabled;
    s.Reinsert(id.index);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    return state_->ColliderAt(id, "IsTrigger").desc.trigger;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    State& s = *state_;
    ColliderRecord& c = s.ColliderAt(id, "SetTrigger");
    // More than a shortcut: going on with an unchanged value would forget the pairs, and those
    // still touching would be reported as new.
    if (c.desc.trigger == trigger) return;
    // Its pairs start afresh as the other kind (no exit event for the old ones).
    s.ForgetPairs(id.index);
    c.desc.trigger = trigger;
    s.Reinsert(id.index);
}

int PhysicsWorld::Layer(ColliderId id) const {
    return state_->ColliderAt(id, "Layer").desc.layer;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    State& s = *state_;
    ColliderRecord& c = s.ColliderAt(id, "SetLayer");
    CheckLayer(layer, "SetLayer");
    if (c.desc.layer == layer) return;
    // The pairs are not forgotten here, unlike in SetTrigger, so a trigger pair that the new layer
    // separates can still end with an exit event.
    c.desc.layer = layer;
    s.Reinsert(id.index);
}

void PhysicsWorld::SetRadius(ColliderId id, float radius) {
    // A capsule's height is not changed along with the radius. At height 2, going from radius 0.5
    // to 0.75 shortens the straight part from 1 to 0.5.
    Reshape(
        *state_, id, "SetRadius", "neither a sphere nor a capsule",
        [](ColliderShape shape) { return shape == ColliderShape::Sphere || shape == ColliderShape::Capsule; },
        [radius](ColliderDesc& d) { d.radius = radius; });
}

void PhysicsWorld::SetHalfExtents(ColliderId id, Vec3 halfExtents) {
    Reshape(
        *state_, id, "SetHalfExtents", "not a box",
        [](ColliderShape shape) { return shape == ColliderShape::Box; },
        [halfExtents](ColliderDesc& d) { d.halfExtents = halfExtents; });
}

void PhysicsWorld::SetHeight(ColliderId id, float height) {
    Reshape(
        *state_, id, "SetHeight", "not a capsule",
        [](ColliderShape shape) { return shape == ColliderShape::Capsule; },
        [height](ColliderDesc& d) { d.height = height; });
}

// ---- layers and gravity ----------------------------------------------------------------------------

const LayerCollisionMatrix& PhysicsWorld::LayerMatrix() const noexcept {
    return state_->matrix;
}

void PhysicsWorld::SetLayerMatrix(const LayerCollisionMatrix& matrix) {
    State& s = *state_;
    // Avoids taking every object out and putting it back when nothing differs.
    if (s.matrix == matrix) return;
    s.matrix = matrix;
    // Bullet filters a pair when it is formed and then keeps it, so objects must be reinserted for
    // the new matrix to count. ReinsertBody covers the attached colliders; the second loop takes
    // only those without a body, so that none is handled twice.
    for (std::uint32_t i = 0; i < s.bodies.Size(); ++i)
        if (s.bodies.Alive(i)) s.ReinsertBody(i);
    for (std::uint32_t i = 0; i < s.colliders.Size(); ++i)
        if (s.colliders.Alive(i) && s.colliders.At(i).body == NoSlot) s.Reinsert(i);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // Goes through a copy so that SetLayerMatrix can compare old and new: asking for a setting the
    // two layers already have ends there.
    LayerCollisionMatrix m = state_->matrix;
    m.SetCollides(a, b, collide);
    SetLayerMatrix(m);
}

Vec3 PhysicsWorld::Gravity() const noexcept {
    return ToVec3(state_->world->getGravity());
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    State& s = *state_;
    s.world->setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones get it here.
    for (std::uint32_t slot : s.dynamicBodies) {
        BodyRecord& b = s.bodies.At(slot);
        // Bodies that ignore gravity are skipped and keep their zero. The bodies are not woken, so
        // one asleep stays at rest until something else activates it.
        if (b.desc.useGravity) b.core->setGravity(ToBt(gravity));
    }
}

}  // namespace Orrery::Engine
