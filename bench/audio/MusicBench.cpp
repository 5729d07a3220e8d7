// What the music costs while it plays: one second of a shipped loop rendered at the desktop's output
// rate, in the passes SDL_mixer asks for, alone and two at once (one set's loop fading into the next's)
// through the stream mixer. "audio_s_per_cpu_s" is seconds of music made per second of one core: the
// share of a core the music takes is 100 / that, in per cent.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/LoopSynth.h"
#include "engine/audio/StreamMixer.h"
#include "engine/content/AssetDatabase.h"
#include "game/feedback/DataMusicLoop.h"

using namespace Orrery::Engine;
using Orrery::Source::DataMusicLoop;

namespace {

constexpr std::size_t Rate = 48000;
/// SDL_mixer's pass at the buffer the desktop device opens.
constexpr std::size_t Pass = 1024;

std::shared_ptr<const LoopScore> Score(const std::string& path) {
    AssetDatabase::SetRoot(ORRERY_ASSETS_DIR);
    return AssetDatabase::Load<DataMusicLoop>(path).Score();
}

void BM_MusicOneLoop(benchmark::State& state, const std::string& path) {
    LoopSynth synth(Score(path));
    synth.Prepare(static_cast<int>(Rate));
    std::vector<float> pass(2 * Pass);
    // Past the first pass's quiet start.
    for (std::size_t i = 0; i < 10 * Rate / Pass; ++i)
        synth.Render(pass);
    for (auto _ : state) {
        for (std::size_t i = 0; i < Rate / Pass; ++i)
            synth.Render(pass);
        benchmark::DoNotOptimize(pass.data());
    }
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_MusicOneLoop, meadow, std::string("music/meadow.json"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MusicOneLoop, tide, std::string("music/tide.json"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MusicOneLoop, night, std::string("music/night.json"))->Unit(benchmark::kMicrosecond);

void BM_MusicCrossfadeThroughTheMixer(benchmark::State& state) {
    StreamMixer mixer(1, static_cast<int>(Rate), StreamMixer::Mixing::OnItsOwnThread);
    mixer.Play(std::make_unique<LoopSynth>(Score("music/meadow.json")), 0.4f);
    mixer.Play(std::make_unique<LoopSynth>(Score("music/tide.json")), 0.4f);
    std::vector<float> pass(2 * Pass);
    for (auto _ : state) {
        for (std::size_t i = 0; i < Rate / Pass; ++i) {
            std::fill(pass.begin(), pass.end(), 0.0f);
            mixer.Mix(pass);
        }
        benchmark::DoNotOptimize(pass.data());
    }
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MusicCrossfadeThroughTheMixer)->Unit(benchmark::kMicrosecond);

}  // namespace
