/*
 * Keeps a 3D physics world in step with the scene's rigid bodies and colliders, and passes its
 * contacts and trigger overlaps to behaviours. Add creates the world object for a component and
 * links the two; Remove undoes that. Each physics step writes changed transforms and shapes to the
 * world, steps it, copies body poses back and then delivers the events. The synced versions kept
 * on the components join these stages: each sync records the transform version it saw, so the
 * system does not mistake its own writes for moves made by game code.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <typeinfo>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/ComponentList.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

using PhysicsInternal::NearestBodyInWorld;
using PhysicsInternal::ReattachAll;

namespace {

constexpr float MinSize = 1e-4f;  // a collider scaled to nothing keeps a speck of a shape

/// The collider's shape scaled by its object's scale, posed relative to its body (or the world).
ColliderDesc Describe(const Collider& c, const ColliderDesc& unit, const Rigidbody* body) {
    ColliderDesc d = unit;
    const Transform& t = c.GetTransform();
    // A mirrored object has a negative scale, which must not turn into a negative size.
    const Vec3 s = glm::abs(t.LossyScale());
    switch (d.shape) {
        case ColliderShape::Sphere:
            // A sphere must stay round, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
            // becomes 1.5.
            d.radius = std::max(d.radius * std::max({s.x, s.y, s.z}), MinSize);
            break;
        case ColliderShape::Box:
            d.halfExtents = glm::max(d.halfExtents * s, Vec3(MinSize));
            break;
        case ColliderShape::Capsule: {
            // The enum value doubles as the vector index, and the two modulo terms pick the other
            // axes: for Y (1) they are 2 and 0. At scale (1, 2, 3) a Y capsule of radius 0.5 and
            // height 2 gets radius 1.5 and height 4.
            const int axis = static_cast<int>(d.axis);
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            d.radius = std::max(d.radius * across, MinSize);
            // Zero is an acceptable floor here, as a height below twice the radius simply gives a
            // sphere.
            d.height = std::max(d.height * along, 0.0f);
            break;
        }
        case ColliderShape::Plane:
            break;
    }
    if (body && &body->Owner() == &c.Owner() && c.Center() == Vec3(0.0f)) {
        // A collider centred on its body's own object sits at the body's origin, whatever the transform:
        // no pose to derive (and no rounding in deriving it).
        d.localPosition = Vec3(0.0f);
        d.localRotation = Math::Identity();
        d.trigger = c.IsTrigger();
        d.layer = c.Owner().Layer();
        return d;
    }
    const Vec3 worldCenter = t.TransformPoint(c.Center());
    const Quat worldRotation = t.Rotation();
    if (body) {
        const Transform& bt = body->GetTransform();
        const Quat inv = glm::inverse(bt.Rotation());
        // The centre relative to the body, turned into the body's axes but left in world units,
        // because the scale is already in worldCenter. With an unrotated body at (10, 0, 0), a
        // centre at (12, 1, 0) gives (2, 1, 0).
        d.localPosition = inv * (worldCenter - bt.Position());
        d.localRotation = glm::normalize(inv * worldRotation);
    } else {
        d.localPosition = worldCenter;
        d.localRotation = worldRotation;
    }
    d.trigger = c.IsTrigger();
    d.layer = c.Owner().Layer();
    return d;
}

// Compares only what SyncCollider handles by registering the collider anew; size, pose and layer
// are updated in place and keep the id.
bool SameShape(const ColliderDesc& a, const ColliderDesc& b) {
    return a.shape == b.shape && a.axis == b.axis;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Scene& scene)
    : SceneSystem(scene),
      bodies_(&Rigidbody::system_, &Rigidbody::id_, &Rigidbody::slot_),
      colliders_(&Collider::system_, &Collider::id_, &Collider::slot_) {
    bodies_.list.reserve(256);
    colliders_.list.reserve(256);
}

PhysicsSystem::~PhysicsSystem() {
    // The destructor body runs before the members are destroyed, so the world and both lists still
    // exist while the components are unlinked.
    bodies_.UnlinkAll();
    colliders_.UnlinkAll();
}

PhysicsSystem& PhysicsSystem::Of(Scene& scene) {
    return scene.System<PhysicsSystem>();
}

Collider* PhysicsSystem::ColliderOf(ColliderId id) const noexcept {
    return colliders_.Find(id);
}

Rigidbody* PhysicsSystem::BodyOf(BodyId id) const noexcept {
    return bodies_.Find(id);
}

// ---- registration -------------------------------------------------------------------------------

void PhysicsSystem::Add(Rigidbody& body) {
    if (body.system_) return;
    bodies_.Add(*this, body, world_.CreateBody(body.Describe()));
    // Records the version the body was created from, so the next SyncToWorld does not place it a
    // second time.
    body.syncedVersion_ = body.GetTransform().WorldVersion();
    // Has to follow the registration: colliders attach only to a body whose system_ is set, so an
    // earlier call would pass this one over.
    ReattachColliders(body.Owner());
}

void PhysicsSystem::Remove(Rigidbody& body) noexcept {
    bodies_.Remove(*this, body, [this](BodyId id) {
        // The id is checked first, so a body the world no longer has is not destroyed again.
        if (world_.Exists(id)) world_.DestroyBody(id);
    });
}

void PhysicsSystem::Add(Collider& collider) {
    if (collider.system_) return;
    // only a body that is in the world carries colliders
    Rigidbody* body = NearestBodyInWorld(collider.Owner(), &Rigidbody::system_);
    collider.body_ = body;
    // The pose is relative to this body, so the same body must be given to CreateCollider below.
    const ColliderDesc desc = Describe(collider, collider.Shape(), body);
    colliders_.Add(*this, collider, world_.CreateCollider(desc, body ? body->id_ : BodyId{}));
    collider.syncedDesc_ = desc;
    collider.syncedLayer_ = desc.layer;
    collider.syncedVersion_ = collider.GetTransform().WorldVersion();
}

void PhysicsSystem::Remove(Collider& collider) noexcept {
    const bool removed = colliders_.Remove(*this, collider, [this](ColliderId id) {
        if (world_.Exists(id)) world_.DestroyCollider(id);
    });
    // The body link is dropped only when the collider was really registered here.
    if (removed) collider.body_.Reset();
}

void PhysicsSystem::ReattachColliders(SceneObject& root) {
    ReattachAll(*this, root, scratch_, &Collider::system_);
}

// ---- stepping -----------------------------------------------------------------------------------

void PhysicsSystem::SyncCollider(Collider& c, bool force) {
    const std::uint64_t version = c.GetTransform().WorldVersion();
    const int layer = c.Owner().Layer();
    // The quick way out for a collider whose transform and layer are unchanged. A changed shape
    // field shows in neither, which is why SyncToWorld forces the update when the synced version
    // is 0.
    if (!force && version == c.syncedVersion_ && layer == c.syncedLayer_) return;
    const ColliderDesc d = Describe(c, c.Shape(), c.body_.Get());
    const ColliderDesc& was = c.syncedDesc_;
    if (!SameShape(d, was)) {
        // The collider gets a new id here. Add also records the synced state, and overwrites the
        // description that `was` refers to, so nothing may be compared after it.
        Remove(c);
        Add(c);
        return;
    }
    // Compared with the pose last sent, so a collider that moved together with its body needs no
    // write.
    if (d.localPosition != was.localPosition || d.localRotation != was.localRotation)
        world_.SetLocalPose(c.id_, d.localPosition, d.localRotation);
    switch (d.shape) {
        case ColliderShape::Sphere:
            if (d.radius != was.radius) world_.SetRadius(c.id_, d.radius);
            break;
        case ColliderShape::Box:
            if (d.halfExtents != was.halfExtents) world_.SetHalfExtents(c.id_, d.halfExtents);
            break;
        case ColliderShape::Capsule:
            if (d.radius != was.radius) world_.SetRadius(c.id_, d.radius);
            if (d.height != was.height) world_.SetHeight(c.id_, d.height);
            break;
        case ColliderShape::Plane:
            break;
    }
    if (d.layer != was.layer) world_.SetLayer(c.id_, d.layer);
    // `was` refers to this field, so it may be overwritten only after the last comparison.
    c.syncedDesc_ = d;
    c.syncedLayer_ = layer;
    c.syncedVersion_ = version;
}

void PhysicsSystem::SyncToWorld() {
    for (Rigidbody* b : bodies_.list) {
        const Transform& t = b->GetTransform();
        const std::uint64_t version = t.WorldVersion();
        // An unchanged version means that nobody moved the body since the last sync, so it keeps
        // the pose the simulation gave it.
        if (version == b->syncedVersion_) continue;
        world_.SetPose(b->id_, t.Position(), t.Rotation());
        b->syncedVersion_ = version;
    }
    // by index: a collider whose shape changed is registered anew
    for (std::size_t i = 0; i < colliders_.list.size(); ++i)
        SyncCollider(*colliders_.list[i], colliders_.list[i]->syncedVersion_ == 0);
}

void PhysicsSystem::SyncFromWorld() {
    for (Rigidbody* b : bodies_.list) {
        Transform& t = b->GetTransform();
        Vec3 p;
        Quat r;
        world_.GetPositionAndRotation(b->id_, p, r);
        // The transform is written only when the pose differs, which leaves a resting body's
        // transform untouched.
        if (p != t.Position() || r != t.Rotation()) t.SetPositionAndRotation(p, r);
        // Read after the write above; otherwise the next SyncToWorld would take the simulation's
        // own movement for a move by game code and place the body again.
        b->syncedVersion_ = t.WorldVersion();
    }
    // Colliders carried by bodies moved with them: their world pose changed, their pose on the body did not.
    for (Collider* c : colliders_.list)
        if (c->body_.Get()) c->syncedVersion_ = c->GetTransform().WorldVersion();
}

namespace {

/// The component as a Handler, or nullptr. The cast is made once per component type and its answer kept
/// (where the interface lies within such an object): casts across libraries compare type names, and a
/// ball's behaviour is asked at every contact.
template <class Handler>
Handler* HandlerOf(Component& component) {
    struct Known {
        const std::type_info* type = nullptr;
        bool implements = false;
        std::ptrdiff_t offset = 0;
    };
    static constexpr int Capacity = 32;
    // A static in a function template exists once per Handler, so collision and trigger handlers
    // have separate tables.
    static Known known[Capacity];
    static int count = 0;
    // One type may have a record in each library that uses it: compared by address, each gets an entry.
    const std::type_info* type = &typeid(component);
    auto* base = reinterpret_cast<char*>(&component);
    for (int i = 0; i < count; ++i) {
        if (known[i].type != type) continue;
        // Objects of one exact type share a layout, so the stored distance leads to the interface
        // in each of them: with an offset of 40, the handler is at base + 40. A type without the
        // interface is remembered too and gives nullptr without a cast.
        return known[i].implements ? reinterpret_cast<Handler*>(base + known[i].offset) : nullptr;
    }
    Handler* handler = dynamic_cast<Handler*>(&component);
    // Once the table is full, further types are cast on every call; the answer stays right and
    // only the saving is lost.
    if (count < Capacity)
        known[count++] = {type, handler != nullptr, handler ? reinterpret_cast<char*>(handler) - base : 0};
    return handler;
}

template <class Handler, class F>
void DeliverTo(SceneObject& object, F&& call) {
    // The count is read again on each turn, because a handler may add or remove components while
    // the loop runs.
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        // The type records tell a behaviour apart without a cast (casts across libraries compare names).
        if (!component.Type().IsA(Behaviour::StaticType())) continue;
        // Asked just before the call, so a behaviour that an earlier handler disabled is skipped.
        if (!static_cast<Behaviour&>(component).IsActiveAndEnabled()) continue;
        if (auto* handler = HandlerOf<Handler>(component)) call(*handler);
    }
}

/// Calls `call` on the handlers of the collider's object and, when different, of its body's object.
template <class Handler, class F>
void DeliverToSide(const Handle<Collider>& side, F&& call) {
    Collider* c = side.Get();
    if (!c) return;
    // The body's object is found before the first delivery and held by a handle, as a handler on
    // the collider's object may detach the collider or destroy the body.
    Handle<SceneObject> bodyObject;
    if (Rigidbody* b = c->AttachedRigidbody(); b && &b->Owner() != &c->Owner()) bodyObject = &b->Owner();
    DeliverTo<Handler>(c->Owner(), call);
    if (SceneObject* o = bodyObject.Get()) DeliverTo<Handler>(*o, call);
}

}  // namespace

void PhysicsSystem::Deliver() {
    // A touching pair arrives as two events, one from each side, so each event is delivered to its
    // own side only.
    for (const CollisionEvent& e : world_.CollisionEnters()) {
        Collider* self = ColliderOf(e.collider);
        Collider* other = ColliderOf(e.other);
        // A handler of an earlier event may have removed either collider, and its id then finds
        // nothing.
        if (!self || !other) continue;
        Collision collision;
        collision.thisCollider = self;
        collision.collider = other;
        collision.rigidbody = other->AttachedRigidbody();
        collision.gameObject = &other->Owner();
        collision.contacts = world_.Contacts(e);
        const Handle<Collider> otherHandle(other);
        DeliverToSide<ICollisionHandler>(Handle<Collider>(self), [&](ICollisionHandler& h) {
            // Checked before each handler, since one called earlier for this event may have
            // destroyed the other collider that `collision` points to.
            if (otherHandle.Alive()) h.OnCollisionEnter(collision);
        });
    }
    auto triggers = [&](std::span<const TriggerEvent> events, bool enter) {
        for (const TriggerEvent& e : events) {
            const Handle<Collider> a(ColliderOf(e.trigger));
            const Handle<Collider> b(ColliderOf(e.other));
            if (!a.Alive() || !b.Alive()) continue;
            // Builds the function for one side, given the collider on the opposite side. It keeps
            // a reference to the handle, which is sound because a and b outlive both deliveries.
            auto call = [enter](const Handle<Collider>& other) {
                return [enter, &other](ITriggerHandler& h) {
                    if (Collider* o = other.Get()) enter ? h.OnTriggerEnter(*o) : h.OnTriggerExit(*o);
                };
            };
            // A trigger pair gives a single event, so both sides are told here, each receiving the
            // other's collider.
            DeliverToSide<ITriggerHandler>(a, call(b));
            DeliverToSide<ITriggerHandler>(b, call(a));
        }
    };
    triggers(world_.TriggerEnters(), true);
    triggers(world_.TriggerExits(), false);
}

void PhysicsSystem::Run(FramePhase phase, float dt) {
    if (phase != FramePhase::PhysicsStep) return;
    SyncToWorld();
    world_.Step(dt);
    SyncFromWorld();
    // Comes last so that handlers see the transforms as the step left them; what they move is
    // picked up by the next step's SyncToWorld.
    Deliver();
}

std::optional<RaycastResult> PhysicsSystem::Raycast(const Ray& ray, float maxDistance,
                                                    std::uint32_t layerMask) const {
    // Asks the world as it was last synced: a transform moved since then is still hit at its old
    // place.
    const auto hit = world_.Raycast(ray.origin, ray.direction, maxDistance, layerMask);
    if (!hit) return std::nullopt;
    RaycastResult r;
    r.collider = ColliderOf(hit->collider);
    r.rigidbody = BodyOf(hit->body);
    r.point = hit->point;
    r.normal = hit->normal;
    r.distance = hit->distance;
    // A hit on a world collider that belongs to no registered component counts as no hit.
    if (!r.collider) return std::nullopt;
    return r;
}

}  // namespace Orrery::Engine
