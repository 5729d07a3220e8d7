#pragma once
// A game scene built in code and started in an App, for tests and benchmarks alike: the game layer with
// its services (but without the level cycle, which needs the full scene), the game data asset, the game
// camera with a live virtual camera, and a ball template. Balls do not touch the floor or the force
// fields' pick colliders, as in the shipped game. Level objects are added by the user.

#include <memory>
#include <utility>

#include "engine/app/App.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/DataGameMain.h"
#include "game/core/LayerDefault.h"
#include "game/level/ActorBall.h"
#include "game/level/MonoWall.h"
#include "game/services/ProcessorDebug.h"
#include "game/services/ProcessorDeferredOperation.h"
#include "game/services/ProcessorSoundPool.h"
#include "game/services/ProcessorTweens.h"

namespace Orrery::Testing {

/// The game layer with its services and nothing else at Setup.
class ServicesOnlyLayer : public Source::LayerDefault {
  public:
    using LayerDefault::LayerDefault;
    void Setup() override {
        Add<Source::ProcessorDebug>();
        Add<Source::ProcessorDeferredOperation>();
        Add<Source::ProcessorTweens>();
        Add<Source::ProcessorSoundPool>();
    }
};

class GameWorld {
  public:
    /// The ball template's radius.
    static constexpr float BallRadius = 0.25f;

    /// Builds the scene and starts it in `app`, which must outlive this object's use.
    explicit GameWorld(Engine::App& app) : data(std::make_unique<Source::DataGameMain>()) {
        using namespace Engine;
        data->ballSpeed = 5.0f;
        data->autoDestroyBallDistance = 50.0f;

        auto scene = std::make_unique<Scene>();
        Scene& s = *scene;
        auto made = std::make_unique<ServicesOnlyLayer>(s);
        layer = made.get();

        SceneObject& camObject = s.CreateObject("Main Camera");
        camObject.SetTag("MainCamera");
        auto& cam = camObject.AddComponent<Camera>();
        cam.SetOrthographic(true);
        cam.SetOrthographicSize(10.0f);
        auto& brain = camObject.AddComponent<CameraBrain>();
        camera = &camObject.AddComponent<Source::MonoCamera>();
        camera->cam = &cam;
        camera->cameraBrain = &brain;
        SceneObject& vcam = s.CreateObject("Camera View");
        vcam.GetTransform().SetPosition({0, 20, 0});
        vcam.GetTransform().SetEulerAngles({90, 0, 0});
        LensSettings lens;
        lens.orthographicSize = 10.0f;
        vcam.AddComponent<VirtualCamera>().SetLens(lens);

        auto& physics = PhysicsSystem::Of(s);
        const int ballLayer = LayerTable::NameToLayer("Ball");
        physics.SetLayersCollide(ballLayer, LayerTable::NameToLayer("Floor"), false);
        physics.SetLayersCollide(ballLayer, LayerTable::NameToLayer("Selector"), false);

        ballTemplate = std::make_unique<Template>();
        ballTemplate->SetPath("templates/test_ball.json");
        SceneObject& ball = ballTemplate->Prototypes().CreateObject("Ball");
        ball.SetLayer(ballLayer);
        auto& body = ball.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        ball.AddComponent<SphereCollider>().SetRadius(BallRadius);
        ball.AddComponent<Source::ActorBall>().rigidbody = &body;

        app.Start(std::move(scene), std::move(made), {data.get()});
        scene_ = &app.GetScene();
    }

    Engine::Scene& GetScene() const noexcept { return *scene_; }

    /// A ball from the template at `at`, bound to the layer, moving with `velocity`.
    Source::ActorBall& SpawnBall(Engine::Vec3 at, Engine::Vec3 velocity) {
        Engine::SceneObject& copy =
            layer->Pool().Spawn(*ballTemplate, at, Engine::Math::LookRotation(velocity));
        Source::ActorBall& ball = *copy.GetComponent<Source::ActorBall>();
        ball.Bind(*layer);
        ball.velocity = velocity;
        return ball;
    }
    /// A static box with a collider (a wall when `wall`).
    Engine::SceneObject& MakeBox(const char* name, Engine::Vec3 at, Engine::Vec3 size, bool wall = true) {
        Engine::SceneObject& o = scene_->CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        if (wall) o.AddComponent<Source::MonoWall>().Bind(*layer);
        return o;
    }
    /// A trigger box on a kinematic body (how level obstacles are authored), on the default layer.
    Engine::SceneObject& MakeTrigger(const char* name, Engine::Vec3 at, Engine::Vec3 size) {
        Engine::SceneObject& o = scene_->CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& body = o.AddComponent<Engine::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        auto& box = o.AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        return o;
    }

    Source::LayerDefault* layer = nullptr;
    std::unique_ptr<Source::DataGameMain> data;
    std::unique_ptr<Engine::Template> ballTemplate;
    Source::MonoCamera* camera = nullptr;

  private:
    Engine::Scene* scene_ = nullptr;
};

}  // namespace Orrery::Testing
