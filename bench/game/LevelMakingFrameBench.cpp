// The game's frames while levels are made between them (MonoLevelMaker, the way the daily level and
// endless play get theirs): the shipped game in play with 50 balls (GameArena), and a level maker making
// one generated level after another, each frame's slice of work at most `sliceMilliseconds` (the
// benchmark's argument, in milliseconds). One iteration is one frame, timed whole; the counters give the
// slowest frame, the frames over 16.7 ms (a frame at 60 Hz), and how many levels were made in how many
// frames. The web build has no threads: there the same slices run between the browser's frames.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "BenchGame.h"
#include "FrameTimes.h"
#include "game/core/LayerDefault.h"
#include "game/levelgen/MonoLevelMaker.h"

using namespace Orrery;

namespace {

void BM_LevelMakingFrame(benchmark::State& state) {
    Bench::BenchGame game(50);
    if (!game.Ok()) {
        state.SkipWithError("cannot create a save folder");
        return;
    }
    Engine::SceneObject& holder = game.App().GetScene().CreateObject("Level Maker");
    auto& maker = holder.AddComponent<Source::MonoLevelMaker>();
    maker.sliceMilliseconds = static_cast<float>(state.range(0));
    maker.Bind(Source::LayerDefault::Default());
    // Endless play's climb: one level after another, harder each time.
    std::uint64_t seed = 1;
    const auto next = [&] {
        return Source::GeneratorRequest{seed, static_cast<std::int32_t>(300 + 50 * (seed % 12)), "Endless"};
    };
    maker.Request(next());
    std::vector<double> frames;
    int made = 0;
    for (auto _ : state) {
        frames.push_back(game.Frame());
        if (maker.Made(next())) {
            maker.Forget(next());
            ++made;
            ++seed;
            maker.Request(next());
        }
    }
    state.counters["levels_made"] = made;
    state.counters["frames_a_level"] = made ? static_cast<double>(frames.size()) / made : 0.0;
    Bench::CountFrames(state, std::move(frames));
}

}  // namespace

// 3000 frames (50 s of play) a run.
BENCHMARK(BM_LevelMakingFrame)->Arg(4)->Arg(8)->Iterations(3000)->Unit(benchmark::kMillisecond);
