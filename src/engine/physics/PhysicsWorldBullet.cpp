// PhysicsWorld's adapters to Bullet: the filter of broadphase pairs and of compound children, the
// dispatcher that keeps unsolved pairs to the points of their step, and the dynamics world's overrides
// of its step. The mapping onto Bullet is described in internal/PhysicsWorldState.h.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/internal/PhysicsWorldState.h"

namespace Orrery::Engine::PhysicsInternal {

// ---- compound children -----------------------------------------------------------------------------

bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const int layerA = a->getUserIndex();
    const int layerB = b->getUserIndex();
    if (layerA < 0 || layerB < 0) return true;
    const auto maskA = static_cast<std::uint32_t>(a->getUserIndex2());
    const auto maskB = static_cast<std::uint32_t>(b->getUserIndex2());
    return (maskA & LayerBit(layerB)) != 0 && (maskB & LayerBit(layerA)) != 0;
}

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

}  // namespace Orrery::Engine::PhysicsInternal
