#pragma once
// A running game scene on the headless backend (GameWorld): the game layer with its services, the game
// data asset, the game camera with a live virtual camera, and a ball template. Level objects are added
// by the tests.

#include <memory>

#include "common/EngineFixture.h"
#include "common/GameWorld.h"

namespace Orrery::Testing {

class GameFixture : public EngineFixture {
  protected:
    GameFixture()
        : world(std::make_unique<GameWorld>(app)),
          layer(world->layer),
          data(world->data.get()),
          camera(world->camera) {}
    ~GameFixture() override { app.Stop(); }

    Source::LayerDefault& Layer() { return *layer; }
    Source::DataGameMain& Data() { return *data; }
    Engine::Template& BallTemplate() { return *world->ballTemplate; }

    /// A ball from the template at `at`, bound to the layer, moving with `velocity`.
    Source::ActorBall& SpawnBall(Engine::Vec3 at, Engine::Vec3 velocity) {
        return world->SpawnBall(at, velocity);
    }
    /// A static box with a collider (a wall when `wall`).
    Engine::SceneObject& MakeBox(const char* name, Engine::Vec3 at, Engine::Vec3 size, bool wall = true) {
        return world->MakeBox(name, at, size, wall);
    }
    /// A trigger box on a kinematic body (how level obstacles are authored), on the default layer.
    Engine::SceneObject& MakeTrigger(const char* name, Engine::Vec3 at, Engine::Vec3 size) {
        return world->MakeTrigger(name, at, size);
    }
    /// Runs physics steps of 0.02 s (one per frame).
    void Steps(int count) { Frames(count, 0.02); }

    std::unique_ptr<GameWorld> world;
    Source::LayerDefault* layer = nullptr;
    Source::DataGameMain* data = nullptr;
    Source::MonoCamera* camera = nullptr;
    /// The ball template's radius.
    static constexpr float BallRadius = GameWorld::BallRadius;
};

}  // namespace Orrery::Testing
