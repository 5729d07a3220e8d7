// PhysicsWorld: ray casts.

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsWorldState.h"

namespace Orrery::Engine {

using namespace PhysicsInternal;

namespace {

/// Rays are filtered by the target's layer only (a ray has no layer of its own): Bullet's two-way
/// group/mask test is replaced, and compound children are checked one by one.
class RayCallback final : public btCollisionWorld::RayResultCallback {
  public:
    RayCallback(const PhysicsWorld::State& state, std::uint32_t mask, bool hitTriggers)
        : state_(state), mask_(mask), hitTriggers_(hitTriggers) {}

    // Coarse test per object, before its shape is tried. The object's filter group is read as
    // layer bits, and an object without contact response is skipped unless triggers are wanted.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask_) == 0) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers_ || object->hasContactResponse();
    }

    // Exact test per collider. Returning the unchanged m_closestHitFraction rejects a hit and lets
    // the ray go on to whatever lies behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child index in m_triangleIndex; without shape info
        // there is a single shape, child 0.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        const std::uint32_t slot = state_.ColliderOf(result.m_collisionObject, child);
        if (slot == NoSlot) return m_closestHitFraction;
        const ColliderRecord& c = state_.colliders.At(slot);
        if ((mask_ & LayerBit(c.desc.layer)) == 0) return m_closestHitFraction;
        if (c.desc.trigger && !hitTriggers_) return m_closestHitFraction;
        // Bullet reports only hits nearer than this fraction, so lowering it here leaves the
        // nearest accepted hit at the end.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider = slot;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    // Stays NoSlot when nothing was accepted; normal has a meaning only once this is set.
    std::uint32_t collider = NoSlot;
    btVector3 normal{0.0f, 0.0f, 0.0f};

  private:
    const PhysicsWorld::State& state_;
    std::uint32_t mask_;
    bool hitTriggers_;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, TriggerQuery triggers) const {
    State& s = *state_;
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f) || layerMask == 0) return std::nullopt;
    // An infinite distance would give an end point that is not finite, so it is cut to a long
    // finite ray.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1.0e6f;
    const Vec3 dir = direction / length;
    // Bounds of moved bodies are refreshed before the tree is walked (Bullet takes them at the start of
    // each step, before bodies move).
    if (s.aabbsDirty) {
        s.world->updateAabbs();
        // Later casts skip the refresh until the flag is set again.
        s.aabbsDirty = false;
    }
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    RayCallback callback(s, layerMask, triggers == TriggerQuery::Hit);
    s.world->rayTest(from, to, callback);
    if (callback.collider == NoSlot) return std::nullopt;
    RaycastHit hit;
    hit.collider = s.ColliderIdOf(callback.collider);
    hit.body = s.BodyIdOf(s.colliders.At(callback.collider).body);
    // The fraction runs along the ray actually cast, hence reach and not maxDistance: 0.25 of a
    // reach of 20 is 5 units. Direction was normalized, so this is in world units.
    hit.distance = callback.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(ToVec3(callback.normal));
    return hit;
}

}  // namespace Orrery::Engine
