#pragma once
// The rolling-balls scene stepped by Bullet alone, built with plain Bullet calls the way a small
// program would: a static plane floor, static box walls, static sphere triggers without contact
// response, dynamic sphere balls, and an explicit filter group and mask per object from its layer.
// The baseline that PhysicsWorld's step is measured against.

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

namespace Orrery::Bench {

class BareBulletWorld {
  public:
    explicit BareBulletWorld(const Testing::RollingBallsScene& scene);
    ~BareBulletWorld();
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    /// One fixed step of `dt` seconds.
    void Step(float dt);
    /// Contact manifolds after the last step (to check the two setups do the same work).
    int ManifoldCount() const;

  private:
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

}  // namespace Orrery::Bench
