#pragma once
// The rolling-balls scene stepped by Bullet alone, built with plain Bullet calls the way a small
// program would: a static plane floor, static box walls, static sphere triggers without contact
// response, sphere balls, and an explicit filter group and mask per object from its layer.
//   Rolling: dynamic balls on the floor; the baseline of PhysicsWorld's step.
//   Driven: kinematic balls moved by velocity × dt each step, as the game drives its balls, bouncing
//   (speed kept, motion flattened) off the walls and balls their contacts reach, and not touching the
//   floor; the baseline of the game's physics step.

#include <memory>
#include <vector>

#include "common/physics/RollingBallsScene.h"

class btCollisionShape;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace Orrery::Bench {

class BareBulletWorld {
  public:
    enum class Balls { Rolling, Driven };

    explicit BareBulletWorld(const Testing::RollingBallsScene& scene, Balls balls = Balls::Rolling);
    ~BareBulletWorld();
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    /// One fixed step of `dt` seconds.
    void Step(float dt);
    /// Contact manifolds after the last step (to check the two setups do the same work).
    int ManifoldCount() const;
    /// Driven balls still within `halfSize` of the middle on both axes (they bounce off the walls).
    int DrivenBallsWithin(float halfSize) const;

  private:
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;

    struct DrivenBall;
    void Bounce();
    std::vector<std::unique_ptr<DrivenBall>> driven_;
};

}  // namespace Orrery::Bench
