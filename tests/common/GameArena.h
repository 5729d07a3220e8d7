#pragma once
// The shipped game (assets/scenes/game.json) started on the headless backend and put into play, with a
// walled arena of its own away from the levels where a given number of balls roll: a steady load of the
// whole game frame for benchmarks and allocation tests. The level's spawners are switched off and the
// balls bounce off each other and the walls, so the ball count stays as set up. Copies of the first
// level's force field, weakened, stand in the arena so that trigger entries and exits and the fields'
// pushes are part of the frame too.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/app/App.h"
#include "engine/content/Resources.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/DataGameMain.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/level/ActorBall.h"
#include "game/level/MonoForceField.h"
#include "game/level/MonoSpawner.h"
#include "game/level/MonoWall.h"
#include "game/ui/MonoUI.h"
#include "game/util/Functions.h"

namespace Orrery::Testing {

class GameArena {
  public:
    /// Where the arena lies: far from the levels, whose objects it must not touch.
    static constexpr float CentreX = 1000.0f;
    /// Floor area per ball, square units: room to roll between bounces.
    static constexpr float AreaPerBall = 3.0f;

    /// Starts the game in `app` (saves in `saveDir`), presses start and rolls `balls` balls.
    GameArena(Engine::App& app, const std::filesystem::path& saveDir, int balls) : app_(app) {
        Source::GameBoot::Start(app, {ORRERY_ASSETS_DIR, saveDir, "scenes/game.json"});
        Engine::Scene& scene = app.GetScene();
        Source::LayerDefault& layer = Source::LayerDefault::Default();
        // What the start button does.
        layer.SetPlaying(true);
        Source::MonoUI::Default().SetCurState(Source::MonoUI::State::Play);
        std::vector<Source::MonoSpawner*> spawners;
        scene.FindObjectsOfType(spawners);
        for (Source::MonoSpawner* spawner : spawners)
            spawner->SetEnabled(false);
        Source::DataGameMain& data = Source::DataGameMain::Default();
        data.ballsReflecting = true;
        data.autoDestroyBallDistance = 1.0e6f;

        const float half = 0.5f * std::sqrt(AreaPerBall * static_cast<float>(balls)) + 1.0f;
        Wall(scene, {CentreX, -0.25f, 0.0f}, {2.0f * half, 0.5f, 2.0f * half}, false);
        Wall(scene, {CentreX - half - 0.25f, 0.4f, 0.0f}, {0.5f, 0.8f, 2.0f * half + 1.0f}, true);
        Wall(scene, {CentreX + half + 0.25f, 0.4f, 0.0f}, {0.5f, 0.8f, 2.0f * half + 1.0f}, true);
        Wall(scene, {CentreX, 0.4f, -half - 0.25f}, {2.0f * half + 1.0f, 0.8f, 0.5f}, true);
        Wall(scene, {CentreX, 0.4f, half + 0.25f}, {2.0f * half + 1.0f, 0.8f, 0.5f}, true);

        // One weak field per 25 balls, scattered.
        const Engine::SceneObject* field = scene.Find("Levels/Level 1/Section 0/Field A");
        std::uint32_t seed = 12345u;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < std::max(2, balls / 25); ++i) {
            const Engine::Vec3 at{CentreX + (next() - 0.5f) * (2.0f * half - 4.0f), 0.0f,
                                  (next() - 0.5f) * (2.0f * half - 4.0f)};
            Engine::SceneObject& copy =
                scene.Instantiate(*field, at, Engine::Math::FromEuler({0.0f, next() * 360.0f, 0.0f}));
            copy.GetComponent<Source::MonoForceField>()->force = 1.0f;
            Source::Functions::InitializeAllChilds(copy.GetTransform(), layer);
        }

        // Balls on a grid, each heading its own way (a fixed sequence, the same every run).
        const auto& ball = Engine::Resources::Load<Engine::Template>("templates/ball.json");
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(balls))));
        const float spacing = (2.0f * half - 2.0f) / static_cast<float>(side);
        for (int i = 0; i < balls; ++i) {
            const float angle = next() * 360.0f;
            const Engine::Vec3 heading = Engine::Math::FromEuler({0.0f, angle, 0.0f}) * Engine::Vec3(0, 0, 1);
            const int column = i % side, row = i / side;  // the grid cell, whole numbers
            const Engine::Vec3 at{CentreX - half + 1.0f + spacing * (0.5f + static_cast<float>(column)),
                                  0.25f, -half + 1.0f + spacing * (0.5f + static_cast<float>(row))};
            Engine::SceneObject& copy = layer.Pool().Spawn(ball, at, Engine::Math::LookRotation(heading));
            auto& actor = *copy.GetComponent<Source::ActorBall>();
            actor.Bind(layer);
            actor.velocity = heading * data.ballSpeed;
        }
    }

    /// Live balls in the scene.
    std::size_t Balls() {
        std::vector<Source::ActorBall*> found;
        app_.GetScene().FindObjectsOfType(found);
        return found.size();
    }

  private:
    static void Wall(Engine::Scene& scene, Engine::Vec3 at, Engine::Vec3 size, bool wall) {
        Engine::SceneObject& o = scene.CreateObject(wall ? "Arena Wall" : "Arena Floor");
        o.SetLayer(Engine::LayerTable::NameToLayer(wall ? "Obstacle" : "Floor"));
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale(size);
        o.AddComponent<Engine::BoxCollider>();
        o.AddComponent<Engine::MeshRenderer>().SetMesh(Engine::MeshKind::Box);
        if (wall) o.AddComponent<Source::MonoWall>();
    }

    Engine::App& app_;
};

}  // namespace Orrery::Testing
