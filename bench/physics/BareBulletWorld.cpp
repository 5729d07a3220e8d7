#include "BareBulletWorld.h"

#include <btBulletDynamicsCommon.h>

namespace Orrery::Bench {

namespace {
using Scene = Testing::RollingBallsScene;

int Bit(int layer) {
    return 1 << layer;
}
}  // namespace

BareBulletWorld::BareBulletWorld(const Scene& scene) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Balls meet everything; floor, walls and triggers meet balls only.
    const int everything = -1;
    const int balls = Bit(Scene::BallLayer);

    auto addStatic = [&](std::unique_ptr<btCollisionShape> shape, const btVector3& at, int layer,
                         bool trigger, float restitution) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setRestitution(restitution);
        if (trigger)
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world_->addCollisionObject(object.get(), Bit(layer), balls);
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(object));
    };
    addStatic(std::make_unique<btStaticPlaneShape>(btVector3(0.0f, 1.0f, 0.0f), 0.0f),
              btVector3(0.0f, 0.0f, 0.0f), Scene::FloorLayer, false, 0.0f);
    for (const Scene::Wall& w : scene.walls)
        addStatic(std::make_unique<btBoxShape>(btVector3(w.halfExtents.x, w.halfExtents.y, w.halfExtents.z)),
                  btVector3(w.center.x, w.center.y, w.center.z), Scene::WallLayer, false,
                  scene.wallRestitution);
    for (const Scene::Trigger& t : scene.triggers)
        addStatic(std::make_unique<btSphereShape>(t.radius), btVector3(t.center.x, t.center.y, t.center.z),
                  Scene::TriggerLayer, true, 0.0f);

    auto ballShape = std::make_unique<btSphereShape>(scene.ballRadius);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    ballShape->calculateLocalInertia(1.0f, inertia);
    for (const Scene::Ball& b : scene.balls) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, ballShape.get(), inertia);
        info.m_startWorldTransform =
            btTransform(btQuaternion::getIdentity(), btVector3(b.position.x, b.position.y, b.position.z));
        info.m_restitution = scene.ballRestitution;
        info.m_angularDamping = 0.05f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(btVector3(b.velocity.x, b.velocity.y, b.velocity.z));
        body->setActivationState(DISABLE_DEACTIVATION);  // all keep rolling: a steady load
        world_->addRigidBody(body.get(), balls, everything);
        objects_.push_back(std::move(body));
    }
    shapes_.push_back(std::move(ballShape));
}

BareBulletWorld::~BareBulletWorld() {
    for (auto& object : objects_)
        world_->removeCollisionObject(object.get());
}

void BareBulletWorld::Step(float dt) {
    world_->stepSimulation(dt, 0, dt);
}

int BareBulletWorld::ManifoldCount() const {
    return dispatcher_->getNumManifolds();
}

}  // namespace Orrery::Bench
