#pragma once
// The scene's 3D physics: owns the physics world, keeps it in step with the scene's rigid bodies and
// colliders, steps it at every fixed step and delivers its contacts and trigger overlaps to behaviours.
//
// Each physics step: transforms that game code moved since the last step are written to the world
// (a moved body is placed there, a moved, resized or re-layered collider is updated), the world steps,
// bodies write their poses back to their transforms, then collision enters, trigger enters and trigger
// exits are delivered in the world's order to the ICollisionHandler / ITriggerHandler behaviours on
// the collider's object and, when different, its body's object (both sides of each pair).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/ComponentList.h"
#include "engine/scene/SceneSystem.h"

namespace Orrery::Engine {

class Collider;
class Rigidbody;
class Scene;
class SceneObject;

/// What a ray cast found. Transient: the pointers are valid until the scene changes.
struct RaycastResult {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsSystem final : public SceneSystem {
  public:
    explicit PhysicsSystem(Scene& scene);
    ~PhysicsSystem() override;

    static PhysicsSystem& Of(Scene& scene);

    PhysicsWorld& World() noexcept { return world_; }
    int Order() const noexcept override { return 0; }
    void Run(FramePhase phase, float dt) override;

    /// The nearest non-trigger collider on a layer in `layerMask` within `maxDistance` along the ray.
    std::optional<RaycastResult> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const;
    void SetLayersCollide(int a, int b, bool collide) { world_.SetLayersCollide(a, b, collide); }

    Collider* ColliderOf(ColliderId id) const noexcept;
    Rigidbody* BodyOf(BodyId id) const noexcept;
    std::size_t BodyCount() const noexcept { return bodies_.list.size(); }
    std::size_t ColliderCount() const noexcept { return colliders_.list.size(); }

    // Registration, by the components.
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body) noexcept;
    void Add(Collider& collider);
    void Remove(Collider& collider) noexcept;
    /// Re-creates the colliders that should now move with another body (or none) below `root`.
    void ReattachColliders(SceneObject& root);

  private:
    void SyncToWorld();
    void SyncFromWorld();
    void Deliver();
    void SyncCollider(Collider& collider, bool force);

    PhysicsWorld world_;
    PhysicsInternal::Registry<Rigidbody, PhysicsSystem, BodyId> bodies_;
    PhysicsInternal::Registry<Collider, PhysicsSystem, ColliderId> colliders_;
    std::vector<Collider*> scratch_;
};

}  // namespace Orrery::Engine
