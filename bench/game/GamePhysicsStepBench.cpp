// Cost of one physics step of the game: N balls (ActorBall, bound to the game layer) rolling inside four
// walls over a floor they do not touch, through 20 triggers whose objects listen for entries: the balls'
// steps, the physics world's step, the transform sync both ways and the contact and trigger callbacks.
// The same scene as the physics benchmarks (RollingBallsScene); its baseline is Bullet alone driving the
// same bodies the same way (BM_BareBulletDrivenStep).
//
// The balls start on a grid, none touching anything and each facing its way; a few hundred steps later
// most are turning after a bounce and many slide along a wall or another ball, which costs more per step.
// BM_GamePhysicsStepLate/N/S measures 30 steps from step S of such a settled run (with callgrind, see
// MeasuredSteps.h).

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "MeasuredSteps.h"
#include "backends/headless/HeadlessDevices.h"
#include "common/GameWorld.h"
#include "common/physics/RollingBallsScene.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsHandlers.h"

using namespace Orrery;

namespace {

long triggerEnters = 0;

/// What a trigger-driven level object costs at the least: it hears every entry.
class ListeningTrigger : public Engine::Behaviour, public Engine::ITriggerHandler {
    ORRERY_TYPE(ListeningTrigger, Engine::Behaviour)
    void OnTriggerEnter(Engine::Collider&) override { ++triggerEnters; }
};

}  // namespace

ORRERY_DEFINE_TYPE(ListeningTrigger, "Orrery.Bench.ListeningTrigger") {}

namespace {

constexpr double Step = 0.02;
constexpr int WarmUpSteps = 10;

/// The rolling-balls scene as game objects in `world`.
void BuildRollingBallsGame(Testing::GameWorld& world, const Testing::RollingBallsScene& scene) {
    using namespace Engine;
    const float floorSize = 2.0f * scene.halfSize + 2.0f;
    world.MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {floorSize, 1.0f, floorSize}, false)
        .SetLayer(LayerTable::NameToLayer("Floor"));
    for (const auto& w : scene.walls)
        world.MakeBox("Wall", w.center, w.halfExtents * 2.0f).SetLayer(LayerTable::NameToLayer("Obstacle"));
    for (const auto& t : scene.triggers) {
        SceneObject& o = world.GetScene().CreateObject("Trigger");
        o.GetTransform().SetPosition(t.center);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.SetRadius(t.radius);
        sphere.SetTrigger(true);
        o.AddComponent<ListeningTrigger>();
    }
    for (const auto& b : scene.balls)
        world.SpawnBall(b.position, b.velocity);
}

/// Measures the steps after the first `stepsBefore` of a game with `ballCount` balls.
void GamePhysicsSteps(benchmark::State& state, int ballCount, int stepsBefore) {
    Engine::Log::SetStderrEnabled(false);
    Headless::HeadlessDevices devices = Headless::MakeDevices();
    Headless::HeadlessPlatform& platform = devices.platform;
    Engine::App app(std::move(devices.devices));
    {
        Testing::GameWorld world(app);
        world.data->autoDestroyBallDistance = 1.0e6f;  // the largest arena reaches past the default
        const auto scene = Testing::MakeRollingBallsScene(ballCount);
        BuildRollingBallsGame(world, scene);
        const auto step = [&] {
            platform.Advance(Step);
            app.Frame(Step);
        };
        for (int i = 0; i < stepsBefore; ++i)
            step();
        triggerEnters = 0;
        Bench::RunMeasured(state, step);
        std::vector<Source::ActorBall*> balls;
        world.GetScene().FindObjectsOfType(balls);
        int inside = 0;
        for (const Source::ActorBall* b : balls) {
            const Engine::Vec3 p = b->GetTransform().Position();
            inside += std::abs(p.x) <= scene.halfSize && std::abs(p.z) <= scene.halfSize ? 1 : 0;
        }
        state.counters["inside"] = inside;
        state.counters["enters/step"] =
            benchmark::Counter(static_cast<double>(triggerEnters), benchmark::Counter::kAvgIterations);
        app.Stop();
    }
}

void BM_GamePhysicsStep(benchmark::State& state) {
    GamePhysicsSteps(state, static_cast<int>(state.range(0)), WarmUpSteps);
}

void BM_GamePhysicsStepLate(benchmark::State& state) {
    GamePhysicsSteps(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

}  // namespace

BENCHMARK(BM_GamePhysicsStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePhysicsStepLate)->Args({1000, 2000})->Iterations(30)->Unit(benchmark::kMillisecond);
