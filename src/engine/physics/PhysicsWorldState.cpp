// PhysicsWorld's state: the Bullet world it builds, and how colliders and bodies become Bullet objects
// and are placed (internal/PhysicsWorldState.h describes the mapping).

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <memory>

#include "engine/physics/internal/PhysicsWorldState.h"

namespace Orrery::Engine {

using namespace PhysicsInternal;

std::unique_ptr<btCollisionShape> PhysicsInternal::MakeShape(const ColliderDesc& d) {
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

namespace {

/// How far ahead of a moving object its broadphase bounds reach, as a fraction of its own half size:
/// bounds are rebuilt (and new pairs looked for) only when an object leaves them, where a ball would cross
/// the default fixed margin in every step. Results do not depend on it: touching is decided from the
/// step's own contact points and sweeps cast in collider order.
constexpr float BroadphasePrediction = 1.0f;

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

}  // namespace

// ---- construction and lookups ----------------------------------------------------------------------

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

// ---- colliders and bodies as Bullet objects --------------------------------------------------------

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

// ---- placing and bounds ----------------------------------------------------------------------------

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

}  // namespace Orrery::Engine
