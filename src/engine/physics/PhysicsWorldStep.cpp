// PhysicsWorld: the step (queued moves, the simulation step, dynamic poses) and the events it produces.
// Nothing here allocates once the event and pair arrays have grown to the scene's busiest step.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsWorldState.h"

namespace Orrery::Engine {

using namespace PhysicsInternal;

namespace {

/// How far a swept kinematic move goes on past a new touch, so that the contact it stopped for is found
/// by the step (touching starts at distance ≤ 0).
constexpr float SweepContactDepth = 0.01f;
/// Surfaces met at a steeper angle than this (cosine) are pushed against; flatter ones are passed.
constexpr float SweepTangentCosine = 1e-4f;
/// Sliding along surfaces already touched is repeated at most this many times per move.
constexpr int SweepSlides = 3;

/// The nearest static or kinematic solid collider a kinematic collider runs into along `motion`.
/// Triggers, dynamic bodies, the body's own colliders and surfaces it leaves or slides along are passed.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
  public:
    SweepCallback(const PhysicsWorld::State& state, std::uint32_t self, const btVector3& direction)
        : state_(state), direction_(direction) {
        const ColliderRecord& c = state.colliders.At(self);
        body_ = static_cast<int>(c.body);
        filter_ = state.bodies.At(c.body).desc.sweepFilter;
        layer_ = c.desc.layer;
        selfKey_ = state.ColliderIdOf(self).Key();
        m_collisionFilterGroup = static_cast<int>(LayerBit(layer_));
        m_collisionFilterMask = static_cast<int>(state.matrix.Mask(layer_));
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object->hasContactResponse()) return false;
        if (object->getUserIndex() < 0) return false;  // a dynamic body's core
        return object->getUserIndex2() < 0 || object->getUserIndex2() != body_;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        const std::uint32_t other = state_.ColliderOf(result.m_hitCollisionObject, child);
        if (other == NoSlot) return m_closestHitFraction;
        const ColliderRecord& o = state_.colliders.At(other);
        if (o.desc.trigger || !state_.matrix.Collides(layer_, o.desc.layer)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        n.normalize();
        if (n.dot(direction_) >= -SweepTangentCosine) return m_closestHitFraction;
        const ColliderId otherId = state_.ColliderIdOf(other);
        if (filter_.stops && !filter_.stops(filter_.context, otherId)) return m_closestHitFraction;
        const std::uint64_t otherKey = otherId.Key();
        m_closestHitFraction = result.m_hitFraction;
        normal = ToVec3(n);
        isNew = !state_.WasTouching(std::min(selfKey_, otherKey), std::max(selfKey_, otherKey));
        return result.m_hitFraction;
    }

    /// Of the nearest hit: the surface normal (towards the moving collider) and whether the two were
    /// apart after the last step.
    Vec3 normal{0.0f};
    bool isNew = false;

  private:
    const PhysicsWorld::State& state_;
    btVector3 direction_;
    int body_ = -1;
    SweepFilter filter_;
    int layer_ = 0;
    std::uint64_t selfKey_ = 0;
};

/// Whether a swept shape with bounds `box` (of a collider in `group` with `mask`, on body slot `body`) could
/// stop at the proxy's object: the same tests as SweepCallback::needsCollision, on the proxy's own bounds.
bool SweepCandidate(const btBroadphaseProxy& proxy, const btDbvtVolume& box, int group, int mask,
                    int body) noexcept {
    if (!Intersect(btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax), box)) return false;
    if ((proxy.m_collisionFilterGroup & mask) == 0 || (group & proxy.m_collisionFilterMask) == 0)
        return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (!object->hasContactResponse() || object->getUserIndex() < 0) return false;
    return object->getUserIndex2() < 0 || object->getUserIndex2() != body;
}

/// The objects that a sweep of `self` could stop at, in the order the broadphase's own cast visits them
/// (moving objects first, depth first): those whose bounds meet `box`, the swept shape's bounds. Most moves
/// of a ball cross open floor and find none. False when a tree is too deep for the fixed stack: the caller
/// then casts through the broadphase.
bool CollectSweepCandidates(const btDbvtBroadphase& broadphase, const btDbvtVolume& box, int group, int mask,
                            int body, std::vector<btCollisionObject*>& out) noexcept {
    constexpr int Depth = 128;
    const btDbvtNode* stack[Depth];
    out.clear();
    for (const btDbvt& set : broadphase.m_sets) {
        int n = 0;
        if (set.m_root) stack[n++] = set.m_root;
        while (n > 0) {
            const btDbvtNode* node = stack[--n];
            if (!Intersect(node->volume, box)) continue;
            if (node->isinternal()) {
                if (n + 2 > Depth) return false;
                stack[n++] = node->childs[0];
                stack[n++] = node->childs[1];
                continue;
            }
            // A leaf's bounds are widened for motion; the shape lies within the proxy's own bounds.
            const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
            if (!SweepCandidate(*proxy, box, group, mask, body)) continue;
            // Capacity is reserved for the busiest neighbourhood; past it the list grows once.
            out.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        }
    }
    return true;
}

/// The same objects, taken from the collider's neighbours: valid when its list is complete and its own
/// broadphase bounds hold `box` (whatever meets the box then meets those bounds, so is paired with it).
void CollectNeighbourCandidates(const NeighbourList& neighbours, const btDbvtVolume& box, int group, int mask,
                                int body, std::vector<btCollisionObject*>& out) noexcept {
    out.clear();
    for (const btCollisionObject* object : neighbours.Objects())
        if (SweepCandidate(*object->getBroadphaseHandle(), box, group, mask, body))
            out.push_back(const_cast<btCollisionObject*>(object));
}

/// Whether the candidates of a sweep of `c` within `box` are among its neighbours: they are all listed and
/// its own broadphase bounds hold the box.
bool NeighboursCover(const ColliderRecord& c, const btDbvtVolume& box) noexcept {
    return c.neighbours.Complete() &&
           static_cast<const btDbvtProxy*>(c.object->getBroadphaseHandle())->leaf->volume.Contain(box);
}

/// Which objects a sweep of `c` within `box` could stop at (see the two above): from its neighbours when
/// they cover the box, else from the trees. False when the trees are too deep to walk.
bool CollectCandidates(const ColliderRecord& c, const btDbvtBroadphase& broadphase, const btDbvtVolume& box,
                       int group, int mask, std::vector<btCollisionObject*>& out) noexcept {
    const int body = static_cast<int>(c.body);
    if (NeighboursCover(c, box)) {
        CollectNeighbourCandidates(c.neighbours, box, group, mask, body, out);
        return true;
    }
    return CollectSweepCandidates(broadphase, box, group, mask, body, out);
}

/// The bounds a cast of a shape from bounds (min0, max0) to (min1, max1) looks in, with a little slack.
btDbvtVolume SweptVolume(btVector3 min0, btVector3 max0, const btVector3& min1,
                         const btVector3& max1) noexcept {
    const btVector3 slack(1e-3f, 1e-3f, 1e-3f);
    min0.setMin(min1);
    max0.setMax(max1);
    return btDbvtVolume::FromMM(min0 - slack, max0 + slack);
}

/// Whether a sphere of `radius` moved from `from` to `to` stays clear of `other`, a sphere too, by well
/// over the tolerance within which a cast reports a hit: the cast would find nothing. Most candidates of a
/// ball are balls that it passes.
bool SpherePassesSphere(const btVector3& from, const btVector3& to, float radius,
                        const btCollisionObject& other) noexcept {
    constexpr float Clearance = 0.01f;
    const auto& sphere = static_cast<const btSphereShape&>(*other.getCollisionShape());
    const btVector3& centre = other.getWorldTransform().getOrigin();
    const btVector3 path = to - from;
    const float length2 = path.length2();
    const float along = length2 > 0.0f ? std::clamp((centre - from).dot(path) / length2, 0.0f, 1.0f) : 0.0f;
    const float reach = radius + sphere.getRadius() + Clearance;
    return (centre - (from + path * along)).length2() > reach * reach;
}

/// Whether a sphere of `radius` moving from `from` to `to` leaves `other`, a sphere too, so plainly that
/// the cast would report nothing: Bullet's cast gives up on a move whose speed along the normal between the
/// two does not exceed what the shapes' turning could add. A cast keeps the moving shape's rotation and the
/// other shape stays where it is, so the turning Bullet finds is rounding only (well under the bound taken
/// here); between two spheres the normal is the line between their centres.
bool SphereLeavesSphere(const btVector3& from, const btVector3& to, float radius,
                        const btCollisionObject& other) noexcept {
    constexpr float TurnBound = 0.005f;   // radians the rounding of an unchanged rotation could show
    constexpr float NormalSlack = 0.01f;  // of the move's length, for the normal's rounding
    constexpr float MinDistance = 0.01f;  // nearer centres give no reliable normal
    const auto& sphere = static_cast<const btSphereShape&>(*other.getCollisionShape());
    const btVector3 apart = from - other.getWorldTransform().getOrigin();
    const float distance = apart.length();
    if (!(distance > MinDistance)) return false;
    const btVector3 motion = to - from;
    // A shape's turning moves its surface by at most the turn times its bounding radius (under twice the
    // sphere's radius).
    const float turning = TurnBound * 2.0f * (radius + sphere.getRadius());
    return motion.dot(apart) / distance >= NormalSlack * motion.length() + turning;
}

/// Whether the cast of a sphere from `from` to `to` against `other`, a sphere too, would report nothing
/// (it passes clear or leaves it).
bool SphereMissesSphere(const btVector3& from, const btVector3& to, float radius,
                        const btCollisionObject& other) noexcept {
    return SpherePassesSphere(from, to, radius, other) || SphereLeavesSphere(from, to, radius, other);
}

/// Whether a kinematic move sweeps the collider: a solid shape in the world that a cast can move.
bool Swept(const ColliderRecord& c) noexcept {
    return c.object && !c.desc.trigger && c.desc.shape != ColliderShape::Plane;
}

/// Events of one step are listed by (first id, second id).
template <class Event, class First, class Second>
void SortEvents(std::vector<Event>& events, First first, Second second) {
    std::sort(events.begin(), events.end(), [&](const Event& x, const Event& y) {
        if (first(x) != first(y)) return first(x) < first(y);
        return second(x) < second(y);
    });
}

}  // namespace

// ---- moves -----------------------------------------------------------------------------------------

Vec3 PhysicsWorld::State::SweepKinematic(std::uint32_t bodySlot, Vec3 from, Quat rotation, Vec3 to) {
    BodyRecord& b = bodies.At(bodySlot);
    if (!b.desc.detectCollisions) return to;
    if (std::none_of(b.colliders.begin(), b.colliders.end(),
                     [&](std::uint32_t s) { return Swept(colliders.At(s)); }))
        return to;
    // The same sum as a move that met nothing below.
    if (SpherePassesClear(b, from, to)) return from + (to - from);
    return SweepAlong(b, from, rotation, to);
}

Vec3 PhysicsWorld::State::SweepAlong(BodyRecord& b, Vec3 from, Quat rotation, Vec3 to) {
    // Every cast of this move turns the shapes by the same rotation.
    const btMatrix3x3 basis = b.Basis(rotation);

    // Move until the first surface not touched before (stopping just inside it, so the step reports the
    // contact); slide along surfaces already touched instead of going into them.
    Vec3 position = from;
    Vec3 remaining = to - from;
    for (int slide = 0; slide <= SweepSlides; ++slide) {
        const float length = glm::length(remaining);
        if (!(length > 1e-6f)) break;
        const btVector3 direction = ToBt(remaining / length);
        float fraction = 1.0f;
        Vec3 normal{0.0f};
        bool isNew = false;
        for (std::uint32_t s : b.colliders) {
            const ColliderRecord& c = colliders.At(s);
            if (!Swept(c)) continue;
            btTransform start(basis, ToBt(position));
            btTransform end(basis, ToBt(position + remaining));
            if (!IsIdentity(c.desc.localPosition, c.desc.localRotation)) {
                const btTransform local = ToBt(c.desc.localPosition, c.desc.localRotation);
                start = start * local;
                end = end * local;
            }
            SweepCallback callback(*this, s, direction);
            // The cast finds its candidates among the objects whose bounds meet the shape's bounds swept
            // along the move: with none there, it would find nothing.
            btVector3 min0, max0, min1, max1;
            c.shape->getAabb(start, min0, max0);
            c.shape->getAabb(end, min1, max1);
            const btDbvtVolume box = SweptVolume(min0, max0, min1, max1);
            const auto* shape = static_cast<const btConvexShape*>(c.shape.get());
            callback.m_closestHitFraction = fraction;
            if (CollectCandidates(c, *broadphase, box, callback.m_collisionFilterGroup,
                                  callback.m_collisionFilterMask, sweepCandidates)) {
                // What the broadphase's cast would do with each of them, without walking the trees again.
                // They are cast in collider order: of two surfaces met at the same fraction (a ball touching
                // two others) the first is slid along, and the trees' order changes as bounds are rebuilt.
                std::sort(sweepCandidates.begin(), sweepCandidates.end(),
                          [](const btCollisionObject* x, const btCollisionObject* y) {
                              return x->getUserIndex() < y->getUserIndex();
                          });
                const bool sphere = c.desc.shape == ColliderShape::Sphere;
                const float radius = sphere ? static_cast<const btSphereShape&>(*c.shape).getRadius() : 0.0f;
                for (btCollisionObject* object : sweepCandidates) {
                    if (callback.m_closestHitFraction == 0.0f) break;
                    if (sphere && object->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
                        SphereMissesSphere(start.getOrigin(), end.getOrigin(), radius, *object))
                        continue;
                    btCollisionWorld::objectQuerySingle(shape, start, end, object,
                                                        object->getCollisionShape(),
                                                        object->getWorldTransform(), callback, 0.0f);
                }
            } else {
                world->convexSweepTest(shape, start, end, callback, 0.0f);
            }
            if (callback.m_closestHitFraction < fraction) {
                fraction = callback.m_closestHitFraction;
                normal = callback.normal;
                isNew = callback.isNew;
            }
        }
        if (fraction >= 1.0f) return position + remaining;
        const Vec3 reached = position + remaining * fraction;
        if (isNew)
            return reached + (remaining / length) * std::min(SweepContactDepth, length * (1.0f - fraction));
        const Vec3 rest = remaining * (1.0f - fraction);
        position = reached;
        remaining = rest - normal * glm::dot(rest, normal);
    }
    return position;
}

bool PhysicsWorld::State::SpherePassesClear(const BodyRecord& b, Vec3 from, Vec3 to) {
    // A ball: one sphere at the body's centre. Its boxes are Bullet's own for a sphere (centre ± radius,
    // its margin), taken without the shape's virtual calls; the candidates and the spheres it misses are
    // those the casts below would see.
    if (b.colliders.size() != 1) return false;
    const ColliderRecord& c = colliders.At(b.colliders[0]);
    if (c.desc.shape != ColliderShape::Sphere || !IsIdentity(c.desc.localPosition, c.desc.localRotation))
        return false;
    const Vec3 remaining = to - from;
    if (!(glm::length(remaining) > 1e-6f)) return false;
    const btVector3 start = ToBt(from);
    const btVector3 end = ToBt(from + remaining);
    const float radius = static_cast<const btSphereShape&>(*c.shape).getRadius();
    const btVector3 extent(radius, radius, radius);
    const btDbvtVolume box = SweptVolume(start - extent, start + extent, end - extent, end + extent);
    const int group = static_cast<int>(LayerBit(c.desc.layer));
    const int mask = static_cast<int>(matrix.Mask(c.desc.layer));
    auto missed = [&](const btCollisionObject* object) {
        return object->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
               SphereMissesSphere(start, end, radius, *object);
    };
    // The neighbours are looked at where they are listed (every ball, every step); the trees' candidates
    // are collected first.
    if (NeighboursCover(c, box)) {
        const int body = static_cast<int>(c.body);
        return std::all_of(c.neighbours.Objects().begin(), c.neighbours.Objects().end(),
                           [&](const btCollisionObject* object) {
                               return !SweepCandidate(*object->getBroadphaseHandle(), box, group, mask,
                                                      body) ||
                                      missed(object);
                           });
    }
    if (!CollectSweepCandidates(*broadphase, box, group, mask, static_cast<int>(c.body), sweepCandidates))
        return false;
    return std::all_of(sweepCandidates.begin(), sweepCandidates.end(), missed);
}

void PhysicsWorld::State::ApplyKinematicMoves(float) {
    for (std::uint32_t slot : pendingMoves) {
        BodyRecord& b = bodies.At(slot);
        if (b.desc.type == BodyType::Dynamic) continue;
        const Vec3 from = b.desc.position;
        const Quat rotation = b.hasMoveRotation ? b.moveRotation : b.desc.rotation;
        Vec3 to = b.hasMovePosition ? b.movePosition : from;
        if (b.desc.type == BodyType::Kinematic && b.desc.continuous && b.hasMovePosition)
            to = SweepKinematic(slot, from, rotation, to);
        b.desc.position = to;
        b.desc.rotation = rotation;
        // Kinematic objects get the move as velocity in the step; static ones are simply placed.
        PlaceBodyObjects(slot, b.desc.type == BodyType::Static);
        b.movePending = b.hasMovePosition = b.hasMoveRotation = false;
    }
}

void PhysicsWorld::State::ApplyDynamicMoves() {
    for (std::uint32_t slot : pendingMoves) {
        BodyRecord& b = bodies.At(slot);
        if (!b.movePending) continue;
        const btTransform& current = b.core->getWorldTransform();
        const Vec3 position = b.hasMovePosition ? b.movePosition : ToVec3(current.getOrigin());
        const Quat rotation = b.hasMoveRotation ? b.moveRotation : ToQuat(current.getRotation());
        const btTransform pose = ToBt(position, rotation);
        b.core->setWorldTransform(pose);
        b.core->setInterpolationWorldTransform(pose);
        b.core->activate(true);
        b.movePending = b.hasMovePosition = b.hasMoveRotation = false;
    }
    pendingMoves.clear();
}

void PhysicsWorld::State::ReadDynamicPoses() {
    for (std::uint32_t slot : dynamicBodies) {
        BodyRecord& b = bodies.At(slot);
        if (!b.core->isActive()) continue;
        const btTransform& pose = b.core->getWorldTransform();
        b.desc.position = ToVec3(pose.getOrigin());
        b.desc.rotation = ToQuat(pose.getRotation());
        // Triggers of a dynamic body follow it; the next step turns the change into their velocity.
        for (std::uint32_t s : b.colliders) {
            ColliderRecord& c = colliders.At(s);
            if (!c.object) continue;
            const btTransform follower = pose * ToBt(c.desc.localPosition, c.desc.localRotation);
            c.object->setWorldTransform(follower);
            c.motion->pose = follower;
        }
    }
}

// ---- neighbours ----------------------------------------------------------------------------------

namespace {

/// Whether a sweep could stop at the object: solid, and a collider's own object (not a dynamic body's core).
bool Stoppable(const btCollisionObject& object) noexcept {
    return object.hasContactResponse() && object.getUserIndex() >= 0;
}

/// Calls `change(list, other)` for each side of the pair that keeps neighbours (only kinematic objects sweep)
/// and whose other side it could stop at. An object's flags and indices are set before it enters the world
/// and stay until it leaves, so a pair is listed and unlisted alike.
template <class Change>
void ForEachListingSide(PhysicsWorld::State& state, btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                        Change change) {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    for (const auto& [self, other] : {std::pair(a, b), std::pair(b, a)})
        if (self->isKinematicObject() && self->getUserIndex() >= 0 && Stoppable(*other))
            change(state.colliders.At(static_cast<std::uint32_t>(self->getUserIndex())).neighbours, other);
}

}  // namespace

btBroadphasePair* NeighbourTracker::addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) {
    ForEachListingSide(state_, p0, p1,
                       [](NeighbourList& list, const btCollisionObject* other) { list.Add(other); });
    return nullptr;
}

void* NeighbourTracker::removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) {
    ForEachListingSide(state_, p0, p1,
                       [](NeighbourList& list, const btCollisionObject* other) { list.Remove(other); });
    return nullptr;
}

// ---- events ----------------------------------------------------------------------------------------

void PhysicsWorld::State::ProduceEvents() {
    triggerEnters.clear();
    triggerExits.clear();
    collisionEnters.clear();
    contacts.clear();
    const std::uint64_t step = stepCount + 1;

    // Pairs touching now: stamped when they were touching before, added (with an enter event) when not.
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        const std::uint32_t c0 = ColliderOf(m->getBody0(), first.m_index0);
        const std::uint32_t c1 = ColliderOf(m->getBody1(), first.m_index1);
        if (c0 == NoSlot || c1 == NoSlot || c0 == c1) continue;
        float minDistance = first.getDistance();
        for (int p = 1; p < points; ++p)
            minDistance = std::min(minDistance, m->getContactPoint(p).getDistance());
        const std::uint64_t k0 = ColliderIdOf(c0).Key();
        const std::uint64_t k1 = ColliderIdOf(c1).Key();
        const std::uint64_t a = std::min(k0, k1);
        const std::uint64_t b = std::max(k0, k1);
        const ColliderRecord& r0 = colliders.At(c0);
        const ColliderRecord& r1 = colliders.At(c1);
        const bool trigger = r0.desc.trigger || r1.desc.trigger;
        PairTable::Pair* known = touching.Find(a, b);
        // Triggers are exact; solid pairs stay touching while the simulation keeps their points.
        if (!(minDistance <= 0.0f || (known && !trigger))) continue;
        if (known) {
            known->stamp = step;
            continue;
        }
        touching.Insert(PairTable::Pair{a, b, step, trigger});
        const ColliderId id0 = ColliderIdOf(c0);
        const ColliderId id1 = ColliderIdOf(c1);
        const BodyId body0 = BodyIdOf(r0.body);
        const BodyId body1 = BodyIdOf(r1.body);
        if (trigger) {
            if (r0.desc.trigger && (!r1.desc.trigger || k0 < k1))
                triggerEnters.push_back(TriggerEvent{id0, body0, id1, body1});
            else
                triggerEnters.push_back(TriggerEvent{id1, body1, id0, body0});
            continue;
        }
        // Contacts seen from body 0: the manifold normal points from body 1 to body 0.
        const auto first0 = static_cast<std::uint32_t>(contacts.size());
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ContactPoint cp;
            cp.point = ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = glm::normalize(ToVec3(pt.m_normalWorldOnB));
            cp.separation = pt.getDistance();
            contacts.push_back(cp);
        }
        std::sort(contacts.begin() + first0, contacts.end(),
                  [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; });
        const auto first1 = static_cast<std::uint32_t>(contacts.size());
        for (std::uint32_t p = first0; p < first1; ++p) {
            ContactPoint cp = contacts[p];
            cp.normal = -cp.normal;
            contacts.push_back(cp);
        }
        const auto n = static_cast<std::uint32_t>(points);
        collisionEnters.push_back(CollisionEvent{id0, body0, id1, body1, first0, n});
        collisionEnters.push_back(CollisionEvent{id1, body1, id0, body0, first1, n});
    }

    // Pairs not found touching in this step have ended; trigger pairs report it.
    for (std::size_t i = 0; i < touching.Pairs().size();) {
        const PairTable::Pair p = touching.Pairs()[i];
        if (p.stamp == step) {
            ++i;
            continue;
        }
        touching.EraseAt(i);
        if (!p.trigger) continue;
        const auto slotA = static_cast<std::uint32_t>(p.a >> 32);
        const auto slotB = static_cast<std::uint32_t>(p.b >> 32);
        const ColliderRecord& ca = colliders.At(slotA);
        const ColliderRecord& cb = colliders.At(slotB);
        const TriggerEvent fromA{ColliderIdOf(slotA), BodyIdOf(ca.body), ColliderIdOf(slotB),
                                 BodyIdOf(cb.body)};
        const TriggerEvent fromB{fromA.other, fromA.otherBody, fromA.trigger, fromA.triggerBody};
        triggerExits.push_back(ca.desc.trigger ? fromA : fromB);
    }

    auto trigger = [](const TriggerEvent& e) { return e.trigger; };
    auto other = [](const TriggerEvent& e) { return e.other; };
    SortEvents(triggerEnters, trigger, other);
    SortEvents(triggerExits, trigger, other);
    SortEvents(
        collisionEnters, [](const CollisionEvent& e) { return e.collider; },
        [](const CollisionEvent& e) { return e.other; });
}

// ---- PhysicsWorld: stepping ------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f)
        throw EngineError("PhysicsWorld::Step: step length " + std::to_string(dt) +
                          " is not a positive number");
    State& s = *state_;
    // Moves are applied in body order, so the outcome does not depend on the order of the calls. Bodies
    // moved every step by their owners usually queue in that order already.
    if (!std::is_sorted(s.pendingMoves.begin(), s.pendingMoves.end()))
        std::sort(s.pendingMoves.begin(), s.pendingMoves.end());
    s.ApplyKinematicMoves(dt);
    s.world->stepSimulation(dt, 0, dt);
    s.ApplyDynamicMoves();
    s.ReadDynamicPoses();
    s.ProduceEvents();
    ++s.stepCount;
    // Dynamic bodies moved after their bounds were taken; queries refresh them first.
    s.aabbsDirty = true;
}

std::uint64_t PhysicsWorld::StepCount() const noexcept {
    return state_->stepCount;
}

std::span<const TriggerEvent> PhysicsWorld::TriggerEnters() const noexcept {
    return state_->triggerEnters;
}

std::span<const TriggerEvent> PhysicsWorld::TriggerExits() const noexcept {
    return state_->triggerExits;
}

std::span<const CollisionEvent> PhysicsWorld::CollisionEnters() const noexcept {
    return state_->collisionEnters;
}

std::span<const ContactPoint> PhysicsWorld::Contacts(const CollisionEvent& event) const noexcept {
    const auto& all = state_->contacts;
    if (event.firstContact > all.size() || event.contactCount > all.size() - event.firstContact) return {};
    return std::span<const ContactPoint>(all).subspan(event.firstContact, event.contactCount);
}

}  // namespace Orrery::Engine
