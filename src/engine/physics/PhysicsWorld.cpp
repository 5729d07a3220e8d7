// PhysicsWorld: construction, bodies, colliders, layers. Stepping and events are in PhysicsWorldStep.cpp,
// ray casts in PhysicsWorldQueries.cpp; the mapping onto Bullet is described in internal/PhysicsWorldState.h.

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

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

// Compound children are filtered one by one: every shape carries its layer and its layer's mask.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const int layerA = a->getUserIndex();
    const int layerB = b->getUserIndex();
    if (layerA < 0 || layerB < 0) return true;
    const auto maskA = static_cast<std::uint32_t>(a->getUserIndex2());
    const auto maskB = static_cast<std::uint32_t>(b->getUserIndex2());
    return (maskA & LayerBit(layerB)) != 0 && (maskB & LayerBit(layerA)) != 0;
}

constexpr const char* Owner = PhysicsWorld::State::Owner;

/// How far ahead of a moving object its broadphase bounds reach, as a fraction of its own half size:
/// bounds are rebuilt (and new pairs looked for) only when an object leaves them, where a ball would cross
/// the default fixed margin in every step. Results do not depend on it: touching is decided from the
/// step's own contact points and sweeps cast in collider order.
constexpr float BroadphasePrediction = 1.0f;

[[noreturn]] void Fail(const char* where, const std::string& what) {
    PhysicsInternal::Fail(Owner, where, what);
}

void CheckLayer(int layer, const char* where) {
    PhysicsInternal::CheckLayer(layer, Owner, where);
}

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
            if (!std::isfinite(d.height) || d.height < 0.0f)
                Fail(where, "capsule height " + std::to_string(d.height) + " is negative");
            break;
        case ColliderShape::Plane:
            break;
    }
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& d) {
    switch (d.shape) {
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(d.radius);
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(ToBt(d.halfExtents));
        case ColliderShape::Capsule: {
            const float between = std::max(0.0f, d.height - 2.0f * d.radius);
            switch (d.axis) {
                case Axis::X:
                    return std::make_unique<btCapsuleShapeX>(d.radius, between);
                case Axis::Y:
                    return std::make_unique<btCapsuleShape>(d.radius, between);
                case Axis::Z:
                    return std::make_unique<btCapsuleShapeZ>(d.radius, between);
            }
            break;
        }
        case ColliderShape::Plane:
            return std::make_unique<btStaticPlaneShape>(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
    }
    return std::make_unique<btSphereShape>(d.radius);
}

/// btDbvtBroadphase::setAabb for a proxy in the tree of moving objects whose new box lies within its leaf's
/// widened bounds, as most of a ball's steps are: the tree is left as it is, the proxy takes the box and
/// moves to the current stage's list (Bullet's own list steps), the update is counted. False, with nothing
/// changed, for any other case, which Bullet handles.
bool SetAabbWithinLeaf(btDbvtBroadphase& broadphase, btBroadphaseProxy& handle, const btVector3& min,
                       const btVector3& max) noexcept {
    auto& proxy = static_cast<btDbvtProxy&>(handle);
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT) return false;
    if (!proxy.leaf->volume.Contain(btDbvtVolume::FromMM(min, max))) return false;
    ++broadphase.m_updates_call;
    btDbvtProxy*& from = broadphase.m_stageRoots[proxy.stage];
    if (proxy.links[0])
        proxy.links[0]->links[1] = proxy.links[1];
    else
        from = proxy.links[1];
    if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
    proxy.m_aabbMin = min;
    proxy.m_aabbMax = max;
    proxy.stage = broadphase.m_stageCurrent;
    btDbvtProxy*& to = broadphase.m_stageRoots[broadphase.m_stageCurrent];
    proxy.links[0] = nullptr;
    proxy.links[1] = to;
    if (to) to->links[0] = &proxy;
    to = &proxy;
    return true;
}

/// Changes a collider's size after checking that its shape has that size and the new value is valid.
template <class Accepts, class Change>
void Reshape(PhysicsWorld::State& s, ColliderId id, const char* where, const char* otherwise, Accepts accepts,
             Change change) {
    ColliderRecord& c = s.ColliderAt(id, where);
    if (!accepts(c.desc.shape)) Fail(where, "collider " + IdText(id) + " is " + otherwise);
    ColliderDesc changed = c.desc;
    change(changed);
    CheckShape(changed, where);
    c.desc = changed;
    s.RebuildShape(id.index);
}

}  // namespace

// ---- PairFilter ------------------------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
    if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->isStaticObject() && b->isStaticObject()) return false;
    const int bodyA = a->getUserIndex2();
    return bodyA < 0 || bodyA != b->getUserIndex2();
}

// ---- ExactDispatcher -----------------------------------------------------------------------------

namespace {

/// How much nearer than measured two shapes may be for Bullet, whose sums round differently: well above
/// the rounding of positions this far from the origin.
float RoundingSlack(const btVector3& a, const btVector3& b) noexcept {
    const btVector3 extent = a.absolute() + b.absolute();
    return 1e-3f + 4e-6f * std::max({extent.x(), extent.y(), extent.z()});
}

/// How far the sphere's surface is from the box (0 when the centre is inside it). The box is the shape
/// with its margin, which holds the rounded box Bullet collides, so Bullet never finds them farther apart.
float SphereBoxGap(const btCollisionObject& sphere, const btCollisionObject& box) noexcept {
    const float radius = static_cast<const btSphereShape&>(*sphere.getCollisionShape()).getRadius();
    const btVector3 half =
        static_cast<const btBoxShape&>(*box.getCollisionShape()).getHalfExtentsWithMargin();
    const btVector3 local = box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
    btVector3 outside(std::max(std::abs(local.x()) - half.x(), 0.0f),
                      std::max(std::abs(local.y()) - half.y(), 0.0f),
                      std::max(std::abs(local.z()) - half.z(), 0.0f));
    return outside.length() - radius;
}

/// Whether the narrowphase would add no point to the pair's empty manifold: two spheres apart, or a sphere
/// farther from a box than the manifold keeps points. (Bullet's sphere pair adds points only for spheres
/// that overlap; its convex pair only points nearer than the breaking threshold.)
bool PlainlyApart(const btCollisionObject& a, const btCollisionObject& b, float breakingThreshold) noexcept {
    const int typeA = a.getCollisionShape()->getShapeType();
    const int typeB = b.getCollisionShape()->getShapeType();
    const btVector3& pa = a.getWorldTransform().getOrigin();
    const btVector3& pb = b.getWorldTransform().getOrigin();
    const float slack = RoundingSlack(pa, pb);
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE) {
        const float reach = static_cast<const btSphereShape&>(*a.getCollisionShape()).getRadius() +
                            static_cast<const btSphereShape&>(*b.getCollisionShape()).getRadius() + slack;
        return (pa - pb).length2() > reach * reach;
    }
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return SphereBoxGap(a, b) > breakingThreshold + slack;
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
        return SphereBoxGap(b, a) > breakingThreshold + slack;
    return false;
}

}  // namespace

ExactDispatcher::ExactDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    manifolds_.reserve(16);
    setNearCallback(&ExactDispatcher::NearCallback);
}

void ExactDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    if (pair.m_algorithm) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const bool solved = a->hasContactResponse() && b->hasContactResponse() &&
                            !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
        // Solved pairs keep their points from step to step (the solver starts from them); a pair left
        // out of the step (both asleep) keeps what it had.
        if (!solved && dispatcher.needsCollision(a, b)) {
            btManifoldArray& manifolds = static_cast<ExactDispatcher&>(dispatcher).manifolds_;
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i)
                manifolds[i]->clearManifold();
            // Most such pairs are a ball's with what its broadphase bounds reach ahead to: the narrowphase
            // would leave the emptied manifold as it is.
            if (manifolds.size() == 1 && PlainlyApart(*a, *b, manifolds[0]->getContactBreakingThreshold()))
                return;
        }
    }
    defaultNearCallback(pair, dispatcher, info);
}

// ---- DynamicsWorld -------------------------------------------------------------------------------

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.resize(0);
    if (m_nonStaticRigidBodies.size() > 0)
        createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    if (!owner || !owner->dynamicBodies.empty() || timeStep == 0.0f) {
        btDiscreteDynamicsWorld::saveKinematicState(timeStep);
        return;
    }
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        // As Bullet does it: neither assignment counts as a change of the object's transform.
        if (btMotionState* motion = body->getMotionState())
            motion->getWorldTransform(body->getWorldTransform());
        body->getInterpolationWorldTransform() = body->getWorldTransform();
    }
}

void DynamicsWorld::calculateSimulationIslands() {
    if (!owner || !owner->dynamicBodies.empty()) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    if (!owner || !owner->dynamicBodies.empty()) btDiscreteDynamicsWorld::solveConstraints(info);
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!(m_forceUpdateAllAabbs || object->isActive())) continue;
        if (owner && owner->BoundsCurrent(*object)) continue;
        updateSingleAabb(object);
    }
}

// ---- State -----------------------------------------------------------------------------------------

PhysicsWorld::State::State(const PhysicsSettings& s) : settings(s) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = std::max(16, s.manifoldPoolSize);
    info.m_defaultMaxCollisionAlgorithmPoolSize = std::max(16, s.algorithmPoolSize);
    configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<ExactDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->setVelocityPrediction(BroadphasePrediction);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                            configuration.get());
    world->owner = this;
    world->setGravity(ToBt(s.gravity));
    // Static objects sleep and have their bounds updated when they are placed; see Raycast for the rest.
    world->setForceUpdateAllAabbs(false);
    world->getPairCache()->setOverlapFilterCallback(&pairFilter);
    world->getPairCache()->setInternalGhostPairCallback(&neighbourTracker);
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;

    triggerEnters.reserve(64);
    triggerExits.reserve(64);
    collisionEnters.reserve(64);
    contacts.reserve(256);
    sweepCandidates.reserve(256);
}

PhysicsWorld::State::~State() {
    // Take everything out of the Bullet world before the records that own the objects go.
    for (std::uint32_t i = 0; i < colliders.Size(); ++i)
        if (colliders.Alive(i) && colliders.At(i).object)
            world->removeCollisionObject(colliders.At(i).object.get());
    for (std::uint32_t i = 0; i < bodies.Size(); ++i)
        if (bodies.Alive(i) && bodies.At(i).core && bodies.At(i).core->getBroadphaseHandle())
            world->removeRigidBody(bodies.At(i).core.get());
    world->getPairCache()->setInternalGhostPairCallback(nullptr);
}

BodyId PhysicsWorld::State::BodyIdOf(std::uint32_t slot) const noexcept {
    if (slot == NoSlot) return {};
    return BodyId{slot, bodies.Generation(slot)};
}
ColliderId PhysicsWorld::State::ColliderIdOf(std::uint32_t slot) const noexcept {
    return ColliderId{slot, colliders.Generation(slot)};
}

std::uint32_t PhysicsWorld::State::ColliderOf(const btCollisionObject* object,
                                              int childIndex) const noexcept {
    const int index = object->getUserIndex();
    if (index >= 0) return static_cast<std::uint32_t>(index);
    const BodyRecord& b = bodies.At(static_cast<std::uint32_t>(-1 - index));
    if (b.children.empty()) return NoSlot;
    if (!object->getCollisionShape()->isCompound()) return b.children[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(b.children.size())) return NoSlot;
    return b.children[static_cast<std::size_t>(childIndex)];
}

bool PhysicsWorld::State::Detects(const ColliderRecord& c) const noexcept {
    return c.body == NoSlot || bodies.At(c.body).desc.detectCollisions;
}

bool PhysicsWorld::State::IsCoreChild(const ColliderRecord& c) const noexcept {
    return c.body != NoSlot && !c.desc.trigger && bodies.At(c.body).desc.type == BodyType::Dynamic;
}

btTransform PhysicsWorld::State::ColliderWorldTransform(const ColliderRecord& c) const noexcept {
    const btTransform local = ToBt(c.desc.localPosition, c.desc.localRotation);
    if (c.body == NoSlot) return local;
    const BodyDesc& b = bodies.At(c.body).desc;
    return ToBt(b.position, b.rotation) * local;
}

void PhysicsWorld::State::Insert(std::uint32_t slot) {
    ColliderRecord& c = colliders.At(slot);
    if (!c.desc.enabled) return;
    if (IsCoreChild(c)) {
        RebuildCore(c.body);
        return;
    }
    const int layer = c.desc.layer;
    const bool detect = Detects(c);
    const int group = detect ? static_cast<int>(LayerBit(layer)) : 0;
    const int mask = detect ? static_cast<int>(matrix.Mask(layer)) : 0;
    c.shape->setUserIndex(layer);
    c.shape->setUserIndex2(static_cast<int>(matrix.Mask(layer)));
    const btTransform pose = ColliderWorldTransform(c);
    const int noResponse = c.desc.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    const bool moving = c.body != NoSlot && bodies.At(c.body).desc.type != BodyType::Static;
    if (moving) {
        // Kinematic: moved through its motion state, never asleep.
        c.motion = std::make_unique<KinematicMotionState>();
        c.motion->pose = pose;
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, c.motion.get(), c.shape.get());
        info.m_friction = c.desc.friction;
        info.m_restitution = c.desc.restitution;
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT | noResponse);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setUserIndex(static_cast<int>(slot));
        body->setUserIndex2(static_cast<int>(c.body));
        world->addRigidBody(body.get(), group, mask);
        c.object = std::move(body);
    } else {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(c.shape.get());
        object->setWorldTransform(pose);
        object->setInterpolationWorldTransform(pose);
        object->setFriction(c.desc.friction);
        object->setRestitution(c.desc.restitution);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | noResponse);
        object->setUserIndex(static_cast<int>(slot));
        object->setUserIndex2(c.body == NoSlot ? -1 : static_cast<int>(c.body));
        world->addCollisionObject(object.get(), group, mask);
        object->setActivationState(ISLAND_SLEEPING);
        c.object = std::move(object);
    }
    aabbsDirty = true;
}

bool PhysicsWorld::State::Eject(std::uint32_t slot) {
    ColliderRecord& c = colliders.At(slot);
    if (c.object) {
        world->removeCollisionObject(c.object.get());
        c.object.reset();
        c.motion.reset();
    }
    const bool wasChild = c.childIndex >= 0;
    c.childIndex = -1;
    return wasChild;
}

void PhysicsWorld::State::Reinsert(std::uint32_t slot) {
    ColliderRecord& c = colliders.At(slot);
    const bool wasChild = Eject(slot);
    if (c.desc.enabled && IsCoreChild(c)) {
        RebuildCore(c.body);
        return;
    }
    if (wasChild) RebuildCore(c.body);
    Insert(slot);
}

void PhysicsWorld::State::RebuildShape(std::uint32_t slot) {
    ColliderRecord& c = colliders.At(slot);
    // A sphere of its own changes its radius in place, keeping its object and contacts: balls that
    // shrink or grow are resized every step, and that must not reach the heap.
    if (c.desc.shape == ColliderShape::Sphere && c.shape && c.object) {
        static_cast<btSphereShape&>(*c.shape).setUnscaledRadius(c.desc.radius);
        world->updateSingleAabb(c.object.get());
        // Cached contact points were measured on the old size: the next step finds them afresh (pairs
        // stay touching while they still touch, so no events come of the resize itself).
        if (btBroadphaseProxy* proxy = c.object->getBroadphaseHandle())
            broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
        aabbsDirty = true;
        return;
    }
    // The old shape lives until nothing in the Bullet world refers to it.
    std::unique_ptr<btCollisionShape> old = std::move(c.shape);
    c.shape = MakeShape(c.desc);
    Reinsert(slot);
}

void PhysicsWorld::State::CreateCore(std::uint32_t bodySlot) {
    BodyRecord& b = bodies.At(bodySlot);
    b.coreShape = std::make_unique<btEmptyShape>();
    b.coreShape->setUserIndex(-1);
    btRigidBody::btRigidBodyConstructionInfo info(b.desc.mass, nullptr, b.coreShape.get());
    info.m_startWorldTransform = ToBt(b.desc.position, b.desc.rotation);
    info.m_linearDamping = b.desc.linearDamping;
    info.m_angularDamping = b.desc.angularDamping;
    b.core = std::make_unique<btRigidBody>(info);
    b.core->setUserIndex(-1 - static_cast<int>(bodySlot));
    b.core->setUserIndex2(static_cast<int>(bodySlot));
    b.core->setLinearVelocity(ToBt(b.storedVelocity));
    if (!settings.bodiesSleep) b.core->setActivationState(DISABLE_DEACTIVATION);
    dynamicBodies.insert(std::lower_bound(dynamicBodies.begin(), dynamicBodies.end(), bodySlot), bodySlot);
}

void PhysicsWorld::State::DestroyCore(std::uint32_t bodySlot) {
    BodyRecord& b = bodies.At(bodySlot);
    if (!b.core) return;
    b.storedVelocity = ToVec3(b.core->getLinearVelocity());
    if (b.core->getBroadphaseHandle()) world->removeRigidBody(b.core.get());
    for (std::uint32_t child : b.children)
        colliders.At(child).childIndex = -1;
    b.children.clear();
    b.core.reset();
    b.coreShape.reset();
    dynamicBodies.erase(std::lower_bound(dynamicBodies.begin(), dynamicBodies.end(), bodySlot));
}

void PhysicsWorld::State::RebuildCore(std::uint32_t bodySlot) {
    BodyRecord& b = bodies.At(bodySlot);
    btRigidBody& core = *b.core;
    if (core.getBroadphaseHandle()) world->removeRigidBody(&core);
    for (std::uint32_t child : b.children)
        colliders.At(child).childIndex = -1;
    b.children.clear();
    for (std::uint32_t s : b.colliders) {
        const ColliderRecord& c = colliders.At(s);
        if (c.desc.enabled && !c.desc.trigger) b.children.push_back(s);
    }

    std::unique_ptr<btCollisionShape> oldShape = std::move(b.coreShape);
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    float inner = 0.0f;
    btCollisionShape* shape = nullptr;
    if (b.children.empty()) {
        b.coreShape = std::make_unique<btEmptyShape>();
        b.coreShape->setUserIndex(-1);
        shape = b.coreShape.get();
    } else {
        const bool direct =
            b.children.size() == 1 && IsIdentity(colliders.At(b.children[0]).desc.localPosition,
                                                 colliders.At(b.children[0]).desc.localRotation);
        btCompoundShape* compound = nullptr;
        if (!direct) {
            // No child tree: a few children are looped over, and the tree's queries would allocate.
            auto owned = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
            compound = owned.get();
            compound->setUserIndex(-1);
            b.coreShape = std::move(owned);
            shape = compound;
        }
        for (std::size_t i = 0; i < b.children.size(); ++i) {
            ColliderRecord& c = colliders.At(b.children[i]);
            c.childIndex = static_cast<int>(i);
            c.shape->setUserIndex(c.desc.layer);
            c.shape->setUserIndex2(static_cast<int>(matrix.Mask(c.desc.layer)));
            group |= LayerBit(c.desc.layer);
            mask |= matrix.Mask(c.desc.layer);
            const float size = InnerSize(c.desc);
            inner = i == 0 ? size : std::min(inner, size);
            if (compound)
                compound->addChildShape(ToBt(c.desc.localPosition, c.desc.localRotation), c.shape.get());
            else
                shape = c.shape.get();
        }
        const ColliderRecord& first = colliders.At(b.children[0]);
        core.setFriction(first.desc.friction);
        core.setRestitution(first.desc.restitution);
    }
    if (!b.desc.detectCollisions) group = mask = 0;

    core.setCollisionShape(shape);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (!b.children.empty()) shape->calculateLocalInertia(b.desc.mass, inertia);
    core.setMassProps(b.desc.mass, inertia);
    core.updateInertiaTensor();
    if (b.desc.continuous && inner > 0.0f) {
        core.setCcdMotionThreshold(0.5f * inner);
        core.setCcdSweptSphereRadius(0.9f * inner);
    } else {
        core.setCcdMotionThreshold(0.0f);
        core.setCcdSweptSphereRadius(0.0f);
    }
    core.setFlags(b.desc.useGravity ? core.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                    : core.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world->addRigidBody(&core, static_cast<int>(group), static_cast<int>(mask));
    if (!b.desc.useGravity) core.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    core.activate(true);
    aabbsDirty = true;
}

void PhysicsWorld::State::ReinsertBody(std::uint32_t bodySlot) {
    BodyRecord& b = bodies.At(bodySlot);
    for (std::uint32_t s : b.colliders)
        Eject(s);
    if (b.core) RebuildCore(bodySlot);
    for (std::uint32_t s : b.colliders)
        if (!IsCoreChild(colliders.At(s))) Insert(s);
}

void PhysicsWorld::State::ForgetPairs(std::uint32_t colliderSlot) {
    const std::uint64_t key = ColliderIdOf(colliderSlot).Key();
    for (std::size_t i = 0; i < touching.Pairs().size();) {
        const PairTable::Pair& p = touching.Pairs()[i];
        if (p.a == key || p.b == key)
            touching.EraseAt(i);
        else
            ++i;
    }
}

void PhysicsWorld::State::PlaceBodyObjects(std::uint32_t bodySlot, bool teleport) {
    BodyRecord& b = bodies.At(bodySlot);
    const btTransform bodyPose(b.Basis(b.desc.rotation), ToBt(b.desc.position));
    if (b.core && teleport) {
        b.core->setWorldTransform(bodyPose);
        b.core->setInterpolationWorldTransform(bodyPose);
        b.core->activate(true);
        if (b.core->getBroadphaseHandle()) world->updateSingleAabb(b.core.get());
    }
    for (std::uint32_t s : b.colliders) {
        ColliderRecord& c = colliders.At(s);
        if (!c.object) continue;
        const btTransform pose = IsIdentity(c.desc.localPosition, c.desc.localRotation)
                                     ? bodyPose
                                     : bodyPose * ToBt(c.desc.localPosition, c.desc.localRotation);
        c.object->setWorldTransform(pose);
        // A teleport gives no velocity; a move is turned into velocity by the step.
        if (teleport) c.object->setInterpolationWorldTransform(pose);
        if (c.motion) c.motion->pose = pose;
        UpdateBounds(*c.object);
        c.placedStep = stepCount;
        c.placedRevision = c.object->getUpdateRevisionInternal();
    }
    aabbsDirty = true;
}

void PhysicsWorld::State::UpdateBounds(btCollisionObject& object) {
    // A moving sphere's box is Bullet's own (centre ± radius ± the contact threshold), built without its
    // virtual calls: every ball takes this path every step. Anything else, or a box too large for Bullet
    // to take, goes through Bullet.
    const btCollisionShape* shape = object.getCollisionShape();
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE || !object.isStaticOrKinematicObject() || !proxy) {
        world->updateSingleAabb(&object);
        return;
    }
    const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
    const btVector3& centre = object.getWorldTransform().getOrigin();
    const btVector3 extent(radius, radius, radius);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    btVector3 min = centre - extent;
    btVector3 max = centre + extent;
    min -= threshold;
    max += threshold;
    if (!object.isStaticObject() && !((max - min).length2() < btScalar(1e12))) {
        world->updateSingleAabb(&object);
        return;
    }
    if (SetAabbWithinLeaf(*broadphase, *proxy, min, max)) return;
    world->getBroadphase()->setAabb(proxy, min, max, world->getDispatcher());
}

bool PhysicsWorld::State::BoundsCurrent(const btCollisionObject& object) const noexcept {
    const int index = object.getUserIndex();
    if (index < 0 || !object.isKinematicObject()) return false;
    const ColliderRecord& c = colliders.At(static_cast<std::uint32_t>(index));
    return c.placedStep == stepCount && c.placedRevision == object.getUpdateRevisionInternal();
}

// ---- PhysicsWorld: construction --------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : state_(std::make_unique<State>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

// ---- bodies ----------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    if (desc.type == BodyType::Dynamic && !Positive(desc.mass))
        Fail("CreateBody", "mass " + std::to_string(desc.mass) + " of a dynamic body is not above 0");
    State& s = *state_;
    BodyRecord record;
    record.desc = desc;
    record.storedVelocity = desc.linearVelocity;
    const std::uint32_t slot = s.bodies.Insert(std::move(record));
    if (desc.type == BodyType::Dynamic) {
        s.CreateCore(slot);
        s.RebuildCore(slot);
    }
    return s.BodyIdOf(slot);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    State& s = *state_;
    BodyRecord& b = s.BodyAt(id, "DestroyBody");
    const std::vector<std::uint32_t> attached = b.colliders;
    for (std::uint32_t c : attached) {
        ColliderRecord& rec = s.colliders.At(c);
        const btTransform pose = s.ColliderWorldTransform(rec);
        s.Eject(c);
        rec.desc.localPosition = ToVec3(pose.getOrigin());
        rec.desc.localRotation = ToQuat(pose.getRotation());
    }
    s.DestroyCore(id.index);
    std::erase(s.pendingMoves, id.index);
    for (std::uint32_t c : attached)
        s.colliders.At(c).body = NoSlot;
    s.bodies.Erase(id.index);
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
    if (type == BodyType::Dynamic) {
        if (!Positive(b.desc.mass)) Fail("SetType", "mass of body " + IdText(id) + " is not above 0");
        for (std::uint32_t c : b.colliders)
            if (s.colliders.At(c).desc.shape == ColliderShape::Plane)
                Fail("SetType", "body " + IdText(id) + " has a plane collider and cannot be dynamic");
    }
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
    b.core->setFlags(useGravity ? b.core->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : b.core->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.core->setGravity(useGravity ? s.world->getGravity() : btVector3(0.0f, 0.0f, 0.0f));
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
    if (b.core) b.core->setDamping(linear, angular);
}

Vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
    const BodyRecord& b = state_->BodyAt(id, "LinearVelocity");
    return b.core ? ToVec3(b.core->getLinearVelocity()) : b.storedVelocity;
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
    BodyRecord& b = state_->BodyAt(id, "SetLinearVelocity");
    if (b.core) {
        b.core->setLinearVelocity(ToBt(velocity));
        b.core->activate(true);
    } else {
        b.storedVelocity = velocity;
    }
}

void PhysicsWorld::AddVelocityChange(BodyId id, Vec3 deltaVelocity) {
    const Vec3 v = LinearVelocity(id);
    SetLinearVelocity(id, v + deltaVelocity);
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRecord& b = state_->BodyAt(id, "AngularVelocity");
    return b.core ? ToVec3(b.core->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity) {
    BodyRecord& b = state_->BodyAt(id, "SetAngularVelocity");
    if (!b.core) return;
    b.core->setAngularVelocity(ToBt(velocity));
    b.core->activate(true);
}

void PhysicsWorld::MovePosition(BodyId id, Vec3 position) {
    BodyRecord& b = state_->BodyAt(id, "MovePosition");
    b.movePosition = position;
    b.hasMovePosition = true;
    state_->QueueMove(b, id.index);
}

void PhysicsWorld::MoveRotation(BodyId id, Quat rotation) {
    BodyRecord& b = state_->BodyAt(id, "MoveRotation");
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
    b.desc.position = position;
    b.desc.rotation = glm::normalize(rotation);
    state_->PlaceBodyObjects(id.index, true);
}

Vec3 PhysicsWorld::Position(BodyId id) const {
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
    CheckShape(desc, "CreateCollider");
    CheckLayer(desc.layer, "CreateCollider");
    std::uint32_t bodySlot = NoSlot;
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
    if (bodySlot != NoSlot) s.bodies.At(bodySlot).colliders.push_back(slot);
    s.Insert(slot);
    return s.ColliderIdOf(slot);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    State& s = *state_;
    ColliderRecord& c = s.ColliderAt(id, "DestroyCollider");
    s.ForgetPairs(id.index);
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
    if (c.childIndex >= 0) {
        s.RebuildCore(c.body);
    } else if (c.object) {
        const btTransform pose = s.ColliderWorldTransform(c);
        c.object->setWorldTransform(pose);
        c.object->setInterpolationWorldTransform(pose);
        if (c.motion) c.motion->pose = pose;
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
    return state_->ColliderAt(id, "Desc").desc;
}

bool PhysicsWorld::Enabled(ColliderId id) const {
    return state_->ColliderAt(id, "Enabled").desc.enabled;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    State& s = *state_;
    ColliderRecord& c = s.ColliderAt(id, "SetEnabled");
    if (c.desc.enabled == enabled) return;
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
    c.desc.layer = layer;
    s.Reinsert(id.index);
}

void PhysicsWorld::SetRadius(ColliderId id, float radius) {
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
    if (s.matrix == matrix) return;
    s.matrix = matrix;
    for (std::uint32_t i = 0; i < s.bodies.Size(); ++i)
        if (s.bodies.Alive(i)) s.ReinsertBody(i);
    for (std::uint32_t i = 0; i < s.colliders.Size(); ++i)
        if (s.colliders.Alive(i) && s.colliders.At(i).body == NoSlot) s.Reinsert(i);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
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
        if (b.desc.useGravity) b.core->setGravity(ToBt(gravity));
    }
}

}  // namespace Orrery::Engine
