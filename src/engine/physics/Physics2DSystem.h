#pragma once
// The scene's 2D physics: owns the 2D world, keeps it in step with the scene's 2D rigid bodies and
// colliders and steps it at every fixed step. Pointer events reach its colliders through
// Physics2DRaycaster (engine/app), which the app adds to every scene it starts.
//
// Each physics step: transforms that game code moved since the last step are written to the world (a
// moved body is placed, a moved, resized or re-layered collider is updated), queued moves are applied and
// the world steps, then bodies that moved write their (x, y) and turn back to their transforms.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/internal/ComponentList.h"
#include "engine/scene/SceneSystem.h"

namespace Orrery::Engine {

class Collider2D;
class Rigidbody2D;
class Scene;
class SceneObject;

class Physics2DSystem final : public SceneSystem {
  public:
    /// Creates the world.
    explicit Physics2DSystem(Scene& scene);
    ~Physics2DSystem() override;

    static Physics2DSystem& Of(Scene& scene);

    PhysicsWorld2D& World() noexcept { return world_; }
    const PhysicsWorld2D& World() const noexcept { return world_; }
    /// After the 3D physics system within a step.
    int Order() const noexcept override { return 1; }
    void Run(FramePhase phase, float dt) override;

    /// The enabled collider on a layer in `layerMask` containing the world point (the one with the
    /// lowest world id when several do), or nullptr. Transforms moved since the last step are written to
    /// the world first, so the answer sees where things are now.
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = ~0u);
    void SetLayersCollide(int a, int b, bool collide) { world_.SetLayersCollide(a, b, collide); }

    Collider2D* ColliderOf(Collider2DId id) const noexcept;
    Rigidbody2D* BodyOf(Body2DId id) const noexcept;
    std::size_t BodyCount() const noexcept { return bodies_.list.size(); }
    std::size_t ColliderCount() const noexcept { return colliders_.list.size(); }

    // Registration, by the components.
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body) noexcept;
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider) noexcept;
    /// Re-creates the colliders below `root` that should now move with another body (or none).
    void ReattachColliders(SceneObject& root);

  private:
    void SyncToWorld();
    void SyncFromWorld();
    void SyncCollider(Collider2D& collider);

    PhysicsWorld2D world_;
    PhysicsInternal::Registry<Rigidbody2D, Physics2DSystem, Body2DId> bodies_;
    PhysicsInternal::Registry<Collider2D, Physics2DSystem, Collider2DId> colliders_;
    std::vector<Collider2D*> scratch_;
};

}  // namespace Orrery::Engine
