// Cost of one physics step: N balls rolling on a floor inside four walls, with 20 triggers. Bullet
// alone (BareBulletWorld) against the engine's PhysicsWorld, which adds the layer filter, queued moves
// and this step's trigger and contact events.

#include <benchmark/benchmark.h>

#include "BareBulletWorld.h"
#include "MeasuredSteps.h"
#include "common/physics/RollingBallsScene.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Orrery;

namespace {

constexpr float Step = 0.02f;
constexpr int WarmUpSteps = 10;

void BM_BareBulletStep(benchmark::State& state) {
    Bench::BareBulletWorld world(Testing::MakeRollingBallsScene(static_cast<int>(state.range(0))));
    for (int i = 0; i < WarmUpSteps; ++i)
        world.Step(Step);
    for (auto _ : state)
        world.Step(Step);
    state.counters["manifolds"] = world.ManifoldCount();
}

// The game's kind of ball: kinematic, moved by velocity × dt, bouncing off what it touches. Measures the
// steps after the first `stepsBefore`.
void BareBulletDrivenSteps(benchmark::State& state, int ballCount, int stepsBefore) {
    const auto scene = Testing::MakeRollingBallsScene(ballCount);
    Bench::BareBulletWorld world(scene, Bench::BareBulletWorld::Balls::Driven);
    for (int i = 0; i < stepsBefore; ++i)
        world.Step(Step);
    Bench::RunMeasured(state, [&] { world.Step(Step); });
    state.counters["manifolds"] = world.ManifoldCount();
    state.counters["inside"] = world.DrivenBallsWithin(scene.halfSize);
}

void BM_BareBulletDrivenStep(benchmark::State& state) {
    BareBulletDrivenSteps(state, static_cast<int>(state.range(0)), WarmUpSteps);
}

// The baseline of BM_GamePhysicsStepLate: 30 steps from step S.
void BM_BareBulletDrivenStepLate(benchmark::State& state) {
    BareBulletDrivenSteps(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_WorldStep(benchmark::State& state) {
    Engine::PhysicsSettings settings;
    settings.manifoldPoolSize = settings.algorithmPoolSize = 16384;
    settings.bodiesSleep = false;  // all keep rolling: a steady load
    Engine::PhysicsWorld world(settings);
    Testing::BuildRollingBallsWorld(world, Testing::MakeRollingBallsScene(static_cast<int>(state.range(0))));
    for (int i = 0; i < WarmUpSteps; ++i)
        world.Step(Step);
    std::size_t events = 0;
    for (auto _ : state) {
        world.Step(Step);
        events += world.TriggerEnters().size() + world.TriggerExits().size() + world.CollisionEnters().size();
    }
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_BareBulletStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulletDrivenStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulletDrivenStepLate)->Args({1000, 2000})->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
