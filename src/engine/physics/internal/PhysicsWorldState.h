#pragma once
// Internal: the Bullet objects and tables behind PhysicsWorld. Included by the physics sources only;
// nothing outside src/engine/physics sees Bullet. The state is built and kept in PhysicsWorldState.cpp,
// stepped in PhysicsWorldStep.cpp; the adapters declared here plug into Bullet in PhysicsWorldBullet.cpp.
//
// How colliders map onto Bullet objects:
//   - colliders without a body or on a static body: one static btCollisionObject each;
//   - colliders on a kinematic body, and triggers on a dynamic body: one kinematic btRigidBody each,
//     moved through its motion state (a trigger of a dynamic body follows the body after each step);
//   - solid colliders on a dynamic body: the body's one btRigidBody ("core"), whose shape is the single
//     collider's shape or a compound of all of them.
// Every object's filter group is its layer's bit and its mask the layer's matrix row (0 and 0 while the
// body does not detect collisions), so kinematic and static objects meet like any others. The pair
// filter also keeps static-static pairs and pairs within one body apart.
// User indices: object index = collider slot (standalone) or -1 - body slot (core); object index 2 =
// body slot or -1; shape index = layer, shape index 2 = the layer's matrix row (used to filter compound
// children).

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/SlotTable.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/NeighbourList.h"
#include "engine/physics/internal/PairTable.h"
#include "engine/physics/internal/PhysicsChecks.h"

namespace Orrery::Engine {

namespace PhysicsInternal {

inline btVector3 ToBt(Vec3 v) noexcept {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) noexcept {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vec3 p, Quat q) noexcept {
    return btTransform(ToBt(q), ToBt(p));
}
inline Vec3 ToVec3(const btVector3& v) noexcept {
    return {v.x(), v.y(), v.z()};
}
inline Quat ToQuat(const btQuaternion& q) noexcept {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

/// A layer's bit in collision filter groups and masks.
inline std::uint32_t LayerBit(int layer) noexcept {
    return 1u << static_cast<unsigned>(layer);
}

/// A float's bits (the web build's library has no std::bit_cast).
inline std::uint32_t Bits(float v) noexcept {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

/// Whether a local pose is none: every position and rotation part 0 but w 1, as float comparisons tell it
/// (either zero), taken on the bits without branches: every placement of a ball asks.
inline bool IsIdentity(Vec3 p, Quat q) noexcept {
    auto zero = [](float v) { return Bits(v) << 1; };  // 0 for +0 and -0 only
    return (zero(p.x) | zero(p.y) | zero(p.z) | zero(q.x) | zero(q.y) | zero(q.z)) == 0 &&
           Bits(q.w) == Bits(1.0f);
}

/// Half the thickness of the thinnest part of a shape: how far it may move in one step without a sweep.
inline float InnerSize(const ColliderDesc& d) noexcept {
    switch (d.shape) {
        case ColliderShape::Sphere:
        case ColliderShape::Capsule:
            return d.radius;
        case ColliderShape::Box:
            return std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
        case ColliderShape::Plane:
            break;
    }
    return 0.0f;
}

/// A collider's Bullet shape for its description (PhysicsWorldState.cpp).
std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& d);

/// Bullet's filter of compound children (set as its global callback): each child shape carries its layer
/// and its layer's mask, and two children meet as their layers do (PhysicsWorldBullet.cpp).
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b);

/// The pose a kinematic object reads at the start of each step.
class KinematicMotionState final : public btMotionState {
  public:
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform& in) override { pose = in; }
};

struct ColliderRecord {
    ColliderDesc desc;
    std::uint32_t body = NoSlot;
    std::unique_ptr<btCollisionShape> shape;
    /// Standalone object while in the world (null for a core child or a disabled collider).
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<KinematicMotionState> motion;
    /// Child index in the body's core while it is one of the core's shapes, else -1.
    int childIndex = -1;
    /// When PlaceBodyObjects last refreshed the object's broadphase bounds: the step's number and the
    /// object's transform revision then.
    std::uint64_t placedStep = ~std::uint64_t{0};
    int placedRevision = 0;
    /// Standalone objects: what the object shares a broadphase pair with that a sweep could stop at.
    NeighbourList neighbours;
};

struct BodyRecord {
    BodyDesc desc;  // position/rotation hold the current pose
    Vec3 storedVelocity{0.0f};
    std::vector<std::uint32_t> colliders;
    /// Dynamic bodies: the simulated body, always in the world.
    std::unique_ptr<btRigidBody> core;
    /// The core's compound or empty shape when it does not use a collider's shape directly.
    std::unique_ptr<btCollisionShape> coreShape;
    /// Core child index -> collider slot.
    std::vector<std::uint32_t> children;
    bool movePending = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0.0f};
    Quat moveRotation = Math::Identity();

    /// A rotation of the body as a matrix, kept for the next placement with the same rotation (bit for bit):
    /// a ball that is not turning is placed with the same one step after step.
    const btMatrix3x3& Basis(Quat rotation) noexcept {
        if (Bits(basisRotation.x) != Bits(rotation.x) || Bits(basisRotation.y) != Bits(rotation.y) ||
            Bits(basisRotation.z) != Bits(rotation.z) || Bits(basisRotation.w) != Bits(rotation.w)) {
            basis = btMatrix3x3(ToBt(rotation));
            basisRotation = rotation;
        }
        return basis;
    }

  private:
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    Quat basisRotation = Math::Identity();
};

/// Bullet's dynamics world, with predictive contacts (continuous collision of dynamic bodies) kept in an
/// array that is emptied rather than freed each step, so that stepping stays allocation-free.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    /// Bounds of active objects, but for kinematic objects whose bounds were taken when they were placed
    /// for this step and which have not moved since (the same box again).
    void updateAabbs() override;
    /// Motion states belong to kinematic objects only, whose poses Bullet never writes: nothing to do.
    void synchronizeMotionStates() override {}
    /// Islands and the solver only ever hold dynamic bodies (the world adds no constraints): without any,
    /// they are not built (the first step with one builds them afresh).
    void solveConstraints(btContactSolverInfo& info) override;
    const PhysicsWorld::State* owner = nullptr;

  protected:
    void calculateSimulationIslands() override;
    void createPredictiveContacts(btScalar timeStep) override;
    /// Kinematic objects take their poses from their motion states. Their velocities only serve the solver,
    /// for contacts with dynamic bodies: without any in the world they are not worked out (the step a
    /// dynamic body arrives works them out from the same two poses).
    void saveKinematicState(btScalar timeStep) override;
};

/// Bullet's dispatcher, with pairs that no solver reads (a trigger, or nothing dynamic) holding only the
/// points found in the step: a manifold keeps old points while they stay deep, so an object that passed
/// through a trigger would stay in it until the broadphase happened to drop the pair.
class ExactDispatcher final : public btCollisionDispatcher {
  public:
    explicit ExactDispatcher(btCollisionConfiguration* configuration);

  private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    btManifoldArray manifolds_;  // scratch of NearCallback
};

class PairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Told by the pair cache of every pair it adds and removes: keeps the colliders' NeighbourLists.
class NeighbourTracker final : public btOverlappingPairCallback {
  public:
    explicit NeighbourTracker(PhysicsWorld::State& state) noexcept : state_(state) {}
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override;
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override;
    /// The cache removes such pairs one by one, through removeOverlappingPair.
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

  private:
    PhysicsWorld::State& state_;
};

}  // namespace PhysicsInternal

struct PhysicsWorld::State {
    explicit State(const PhysicsSettings& settings);
    ~State();

    /// The name errors give the world.
    static constexpr const char* Owner = "PhysicsWorld";

    // lookups (throw EngineError naming `where` for a missing id); inline, as a ball makes a few every step
    PhysicsInternal::BodyRecord& BodyAt(BodyId id, const char* where) {
        return PhysicsInternal::Lookup(bodies, id, Owner, where, "body");
    }
    const PhysicsInternal::BodyRecord& BodyAt(BodyId id, const char* where) const {
        return const_cast<State*>(this)->BodyAt(id, where);
    }
    PhysicsInternal::ColliderRecord& ColliderAt(ColliderId id, const char* where) {
        return PhysicsInternal::Lookup(colliders, id, Owner, where, "collider");
    }
    const PhysicsInternal::ColliderRecord& ColliderAt(ColliderId id, const char* where) const {
        return const_cast<State*>(this)->ColliderAt(id, where);
    }
    BodyId BodyIdOf(std::uint32_t slot) const noexcept;
    ColliderId ColliderIdOf(std::uint32_t slot) const noexcept;
    /// The collider behind a Bullet object (child index for cores with a compound), or NoSlot.
    std::uint32_t ColliderOf(const btCollisionObject* object, int childIndex) const noexcept;

    // placing colliders in the Bullet world
    bool Detects(const PhysicsInternal::ColliderRecord& c) const noexcept;
    bool IsCoreChild(const PhysicsInternal::ColliderRecord& c) const noexcept;
    btTransform ColliderWorldTransform(const PhysicsInternal::ColliderRecord& c) const noexcept;
    /// Puts an enabled collider into the Bullet world (a core child rebuilds its body's core).
    void Insert(std::uint32_t colliderSlot);
    /// Takes the collider out of the Bullet world. True when it was one of its body's core shapes: the
    /// caller rebuilds that core once it has changed whatever made the collider leave.
    bool Eject(std::uint32_t colliderSlot);
    void Reinsert(std::uint32_t colliderSlot);
    void RebuildShape(std::uint32_t colliderSlot);
    void CreateCore(std::uint32_t bodySlot);
    void DestroyCore(std::uint32_t bodySlot);
    void RebuildCore(std::uint32_t bodySlot);
    void ReinsertBody(std::uint32_t bodySlot);
    void ForgetPairs(std::uint32_t colliderSlot);
    /// Adds the body (`b`, in `bodySlot`) to the bodies whose moves the next step applies (once).
    void QueueMove(PhysicsInternal::BodyRecord& b, std::uint32_t bodySlot) {
        if (b.movePending) return;
        b.movePending = true;
        pendingMoves.push_back(bodySlot);
    }
    void PlaceBodyObjects(std::uint32_t bodySlot, bool teleport);
    /// The object's broadphase bounds for its current pose, as btCollisionWorld::updateSingleAabb takes them.
    void UpdateBounds(btCollisionObject& object);
    /// Whether the object's broadphase bounds were taken for its pose in this step (see DynamicsWorld).
    bool BoundsCurrent(const btCollisionObject& object) const noexcept;

    // stepping (PhysicsWorldStep.cpp)
    void ApplyKinematicMoves(float dt);
    void ApplyDynamicMoves();
    void ReadDynamicPoses();
    Vec3 SweepKinematic(std::uint32_t bodySlot, Vec3 from, Quat rotation, Vec3 to);
    /// The casts of SweepKinematic, apart from its quick answers (most moves of a ball take one of those).
    [[gnu::noinline]] Vec3 SweepAlong(PhysicsInternal::BodyRecord& b, Vec3 from, Quat rotation, Vec3 to);
    /// Whether the body is a lone sphere whose move from `from` to `to` meets nothing it could stop at, so
    /// that it needs no cast (false when that is not known cheaply).
    bool SpherePassesClear(const PhysicsInternal::BodyRecord& b, Vec3 from, Vec3 to);
    void ProduceEvents();
    /// Whether the colliders with id keys a < b were touching after the last step.
    bool WasTouching(std::uint64_t a, std::uint64_t b) const noexcept {
        return touching.Find(a, b) != nullptr;
    }

    PhysicsSettings settings;
    LayerCollisionMatrix matrix;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<PhysicsInternal::ExactDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<PhysicsInternal::DynamicsWorld> world;
    PhysicsInternal::PairFilter pairFilter;
    PhysicsInternal::NeighbourTracker neighbourTracker{*this};

    SlotTable<PhysicsInternal::BodyRecord> bodies;
    SlotTable<PhysicsInternal::ColliderRecord> colliders;
    std::vector<std::uint32_t> dynamicBodies;         // sorted body slots
    std::vector<std::uint32_t> pendingMoves;          // body slots with a queued move
    std::vector<btCollisionObject*> sweepCandidates;  // scratch of SweepKinematic

    PhysicsInternal::PairTable touching;  // pairs touching after the last step
    std::vector<TriggerEvent> triggerEnters;
    std::vector<TriggerEvent> triggerExits;
    std::vector<CollisionEvent> collisionEnters;
    std::vector<ContactPoint> contacts;

    std::uint64_t stepCount = 0;
    bool aabbsDirty = true;
};

}  // namespace Orrery::Engine
