/*
 * Builds the scene from plain Bullet objects and steps it, with the balls either simulated by
 * Bullet or moved by hand. A driven step first turns balls back using the contacts the previous
 * step left in the dispatcher, then moves their poses, then lets Bullet read those poses and find
 * new contacts. Bullet holds raw pointers to shapes, bodies and motion states, so this class must
 * keep them alive while the world uses them.
 */
#include "BareBulletWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace Orrery::Bench {

namespace {
using Scene = Testing::RollingBallsScene;

int Bit(int layer) {
    return 1 << layer;
}
}  // namespace

/// A kinematic ball: its pose is what its motion state says at each step, its velocity is its own.
struct BareBulletWorld::DrivenBall final : btMotionState {
    btTransform pose = btTransform::getIdentity();
    btVector3 velocity{0.0f, 0.0f, 0.0f};
    btRigidBody* body = nullptr;
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform& in) override { pose = in; }
};

BareBulletWorld::BareBulletWorld(const Scene& scene, Balls mode) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Balls meet everything (driven ones all but the floor); floor, walls and triggers meet balls only.
    const int everything = -1;
    const int balls = Bit(Scene::BallLayer);

    // Bullet pairs two objects only if each one's group is in the other's mask, so a mask of balls
    // alone keeps floor, walls and triggers from pairing among themselves.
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

    // One shape serves all balls. The inertia is for the mass of 1 that rolling balls get: a
    // radius of 0.5 would give 0.4 × 1 × 0.25 = 0.1 per axis.
    auto ballShape = std::make_unique<btSphereShape>(scene.ballRadius);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    ballShape->calculateLocalInertia(1.0f, inertia);
    for (const Scene::Ball& b : scene.balls) {
        const btVector3 at(b.position.x, b.position.y, b.position.z);
        if (mode == Balls::Driven) {
            auto state = std::make_unique<DrivenBall>();
            // Set before the body is built, because Bullet takes the body's start transform from
            // its motion state.
            state->pose = btTransform(btQuaternion::getIdentity(), at);
            state->velocity = btVector3(b.velocity.x, 0.0f, b.velocity.z);
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, state.get(), ballShape.get());
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet polls only awake kinematic bodies for their pose, so one that fell asleep
            // would stop following it.
            body->setActivationState(DISABLE_DEACTIVATION);
            // Bounce knows a driven ball by this pointer; on floor, walls and triggers it stays
            // null.
            body->setUserPointer(state.get());
            state->body = body.get();
            // everything but the floor, as the game's balls
            world_->addRigidBody(body.get(), balls, balls | Bit(Scene::WallLayer) | Bit(Scene::TriggerLayer));
            objects_.push_back(std::move(body));
            driven_.push_back(std::move(state));
            continue;
        }
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, ballShape.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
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

// Members are destroyed in reverse order, objects before the world, so the world must let go of
// them first.
BareBulletWorld::~BareBulletWorld() {
    for (auto& object : objects_)
        world_->removeCollisionObject(object.get());
}

void BareBulletWorld::Step(float dt) {
    if (!driven_.empty()) {
        // The contacts belong to the poses set in the last step, so velocities are turned before
        // the balls move on; the first step finds none.
        Bounce();
        for (const auto& b : driven_)
            b->pose.setOrigin(b->pose.getOrigin() + b->velocity * dt);
    }
    // Zero substeps makes Bullet take a single step of exactly dt, with no splitting or
    // interpolation.
    world_->stepSimulation(dt, 0, dt);
}

void BareBulletWorld::Bounce() {
    // A ball touching a wall or another ball and moving into it turns back off the contact's normal.
    btDispatcher& dispatcher = *world_->getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0) continue;
        const btManifoldPoint& p = m.getContactPoint(0);
        // Bullet also keeps points of pairs that are close but still apart; their distance is
        // positive and they must not cause a bounce.
        if (p.getDistance() > 0.0f) continue;
        const btCollisionObject* sides[2] = {m.getBody0(), m.getBody1()};
        for (int side = 0; side < 2; ++side) {
            auto* ball = static_cast<DrivenBall*>(sides[side]->getUserPointer());
            const btCollisionObject* other = sides[1 - side];
            // Triggers have no contact response, so balls roll through them. When two balls meet,
            // each side turns on its own, with no exchange of speed.
            if (!ball || other->hasContactResponse() == false) continue;
            // m_normalWorldOnB points from body 1 to body 0: toward body 0
            const btVector3 n = side == 0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            btVector3& v = ball->velocity;
            // Already moving away: without this test a contact that lasts several steps would turn
            // the ball back in.
            if (v.dot(n) >= 0.0f) continue;
            const float speed = v.length();
            // Mirrors v off the contact plane: v = (3, 0, 4) with n = (-1, 0, 0) has a dot of -3
            // and gives (-3, 0, 4).
            btVector3 r = v - 2.0f * v.dot(n) * n;
            r.setY(0.0f);
            // Flattening can shorten r, so it is scaled back to the old speed; a nearly vertical r
            // leaves no usable direction and v stays as it was.
            if (r.length2() > 1e-10f) v = r.normalized() * speed;
        }
    }
}

int BareBulletWorld::DrivenBallsWithin(float halfSize) const {
    int n = 0;
    for (const auto& b : driven_) {
        const btVector3& p = b->pose.getOrigin();
        n += std::abs(p.x()) <= halfSize && std::abs(p.z()) <= halfSize ? 1 : 0;
    }
    return n;
}

int BareBulletWorld::ManifoldCount() const {
    return dispatcher_->getNumManifolds();
}

}  // namespace Orrery::Bench
