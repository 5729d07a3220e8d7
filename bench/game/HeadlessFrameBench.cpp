// Cost of one whole frame of the shipped game on the headless backend: the game scene in play with N
// balls rolling in a walled arena among weak force fields (GameArena): input, ticks of every behaviour
// and service, physics steps with contact and trigger callbacks, the camera rig, animators and UI.

#include <benchmark/benchmark.h>

#include "BenchGame.h"

using namespace Orrery;

namespace {

constexpr int WarmUpFrames = 120;

void BM_HeadlessFrame(benchmark::State& state) {
    Bench::BenchGame game(static_cast<int>(state.range(0)));
    if (!game.Ok()) {
        state.SkipWithError("cannot create a save folder");
        return;
    }
    for (int i = 0; i < WarmUpFrames; ++i)
        game.Frame();
    for (auto _ : state)
        game.Frame();
    state.counters["balls"] = static_cast<double>(game.Arena().Balls());
}

}  // namespace

BENCHMARK(BM_HeadlessFrame)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
