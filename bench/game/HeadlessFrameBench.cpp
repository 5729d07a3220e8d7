// Cost of one whole frame of the shipped game on the headless backend: the game scene in play with N
// balls rolling in a walled arena among weak force fields (GameArena): input, ticks of every behaviour
// and service, physics steps with contact and trigger callbacks, the camera rig, animators and UI.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>

#include "backends/headless/HeadlessDevices.h"
#include "common/GameArena.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"

using namespace Orrery;

namespace {

constexpr double Frame = 1.0 / 60.0;
constexpr int WarmUpFrames = 120;

void BM_HeadlessFrame(benchmark::State& state) {
    std::string saves = (std::filesystem::temp_directory_path() / "orrery-bench-XXXXXX").string();
    if (!::mkdtemp(saves.data())) {
        state.SkipWithError("cannot create a save folder");
        return;
    }
    Engine::Log::SetStderrEnabled(false);
    {
        Headless::HeadlessDevices devices = Headless::MakeDevices();
        Headless::HeadlessPlatform& platform = devices.platform;
        Engine::App app(std::move(devices.devices));
        Testing::GameArena arena(app, saves, static_cast<int>(state.range(0)));
        const auto frame = [&] {
            platform.Advance(Frame);
            app.Frame(Frame);
        };
        for (int i = 0; i < WarmUpFrames; ++i)
            frame();
        for (auto _ : state)
            frame();
        state.counters["balls"] = static_cast<double>(arena.Balls());
        app.Stop();
    }
    std::filesystem::remove_all(saves);
}

}  // namespace

BENCHMARK(BM_HeadlessFrame)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
