/*
 * Builds a small game scene in code, runs it in the fixture's app and adds level objects on
 * request. The constructor prepares the layer, camera, collision rules and ball template before it
 * starts the app. The helpers work on the running scene, and SpawnBall copies the template through
 * the layer's pool. The destructor stops the app while the fixture's members still exist.
 */
#include "common/GameFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/LayerTable.h"
#include "game/level/MonoWall.h"
#include "game/services/ProcessorDebug.h"
#include "game/services/ProcessorDeferredOperation.h"
#include "game/services/ProcessorSoundPool.h"
#include "game/services/ProcessorTweens.h"

namespace Orrery::Testing {

using namespace Orrery::Engine;
using namespace Orrery::Source;

// The base Setup is not called, so only these four services are added here.
void ServicesOnlyLayer::Setup() {
    Add<ProcessorDebug>();
    Add<ProcessorDeferredOperation>();
    Add<ProcessorTweens>();
    Add<ProcessorSoundPool>();
}

GameFixture::GameFixture() {
    data = std::make_unique<DataGameMain>();
    data->ballSpeed = 5.0f;
    data->autoDestroyBallDistance = 50.0f;

    auto scene = std::make_unique<Scene>();
    Scene& s = *scene;
    auto made = std::make_unique<ServicesOnlyLayer>(s);
    // Kept as a plain pointer because ownership moves to the app in Start below.
    layer = made.get();

    SceneObject& camObject = s.CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    auto& cam = camObject.AddComponent<Camera>();
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(10.0f);
    auto& brain = camObject.AddComponent<CameraBrain>();
    camera = &camObject.AddComponent<MonoCamera>();
    camera->cam = &cam;
    camera->cameraBrain = &brain;
    SceneObject& vcam = s.CreateObject("Camera View");
    vcam.GetTransform().SetPosition({0, 20, 0});
    vcam.GetTransform().SetEulerAngles({90, 0, 0});
    LensSettings lens;
    lens.orthographicSize = 10.0f;
    // The lens repeats the camera's orthographic size of 10, so both agree on the zoom.
    vcam.AddComponent<VirtualCamera>().SetLens(lens);

    // Balls touch neither the floor nor the force fields' pick colliders.
    auto& physics = PhysicsSystem::Of(s);
    const int ballLayer = LayerTable::NameToLayer("Ball");
    physics.SetLayersCollide(ballLayer, LayerTable::NameToLayer("Floor"), false);
    physics.SetLayersCollide(ballLayer, LayerTable::NameToLayer("Selector"), false);

    ballTemplate = std::make_unique<Template>();
    ballTemplate->SetPath("templates/test_ball.json");
    SceneObject& ball = ballTemplate->Prototypes().CreateObject("Ball");
    ball.SetLayer(ballLayer);
    auto& body = ball.AddComponent<Rigidbody>();
    // Kinematic and without gravity, so the ball does not fall; its motion is given through
    // ActorBall's velocity.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    ball.AddComponent<SphereCollider>().SetRadius(BallRadius);
    ball.AddComponent<ActorBall>().rigidbody = &body;

    // The app takes over the scene and layer but gets only a pointer to the data, which the
    // fixture must keep alive while the app runs.
    app.Start(std::move(scene), std::move(made), {data.get()});
}

GameFixture::~GameFixture() {
    app.Stop();
}

// The velocity also sets the facing, so pass a non-zero one. It is stored as given: {0, 0, 2}
// stays at 2 although the data's ballSpeed is 5.
ActorBall& GameFixture::SpawnBall(Vec3 at, Vec3 velocity) {
    SceneObject& copy = layer->Pool().Spawn(*ballTemplate, at, Math::LookRotation(velocity));
    ActorBall& ball = *copy.GetComponent<ActorBall>();
    ball.Bind(*layer);
    ball.velocity = velocity;
    return ball;
}

// The size goes to the collider and the transform's scale is left alone. Only a wall gets MonoWall
// and is bound to the layer.
SceneObject& GameFixture::MakeBox(const char* name, Vec3 at, Vec3 size, bool wall) {
    SceneObject& o = GetScene().CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<BoxCollider>().SetSize(size);
    if (wall) o.AddComponent<MonoWall>().Bind(*layer);
    return o;
}

// The kinematic body without gravity keeps the trigger where it was placed.
SceneObject& GameFixture::MakeTrigger(const char* name, Vec3 at, Vec3 size) {
    SceneObject& o = GetScene().CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& body = o.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    return o;
}

}  // namespace Orrery::Testing
