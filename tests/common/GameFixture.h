#pragma once
// A running game scene on the headless backend, built in code: the game layer with its services (but
// without the level cycle, which needs the full scene), the game data asset, the game camera with a
// live virtual camera, and a ball template. Level objects are added by the tests.

#include <memory>

#include "common/EngineFixture.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/DataGameMain.h"
#include "game/core/LayerDefault.h"
#include "game/level/ActorBall.h"

namespace Orrery::Testing {

/// The game layer with its five services and nothing else at Setup.
class ServicesOnlyLayer : public Source::LayerDefault {
  public:
    using LayerDefault::LayerDefault;
    void Setup() override;
};

class GameFixture : public EngineFixture {
  protected:
    GameFixture();
    ~GameFixture() override;

    Source::LayerDefault& Layer() { return *layer; }
    Source::DataGameMain& Data() { return *data; }
    Engine::Template& BallTemplate() { return *ballTemplate; }

    /// A ball from the template at `at`, bound to the layer, moving with `velocity`.
    Source::ActorBall& SpawnBall(Engine::Vec3 at, Engine::Vec3 velocity);
    /// A static box with a collider (a wall when `wall`).
    Engine::SceneObject& MakeBox(const char* name, Engine::Vec3 at, Engine::Vec3 size, bool wall = true);
    /// A trigger box on a kinematic body (how level obstacles are authored), on the default layer.
    Engine::SceneObject& MakeTrigger(const char* name, Engine::Vec3 at, Engine::Vec3 size);
    /// Runs physics steps of 0.02 s (one per frame).
    void Steps(int count) { Frames(count, 0.02); }

    Source::LayerDefault* layer = nullptr;
    std::unique_ptr<Source::DataGameMain> data;
    std::unique_ptr<Engine::Template> ballTemplate;
    Source::MonoCamera* camera = nullptr;
    /// The ball template's radius.
    static constexpr float BallRadius = 0.25f;
};

}  // namespace Orrery::Testing
