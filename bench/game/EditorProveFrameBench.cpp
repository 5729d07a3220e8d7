// The game's frames while the editor proves a level between them (MonoEditorProver): the shipped game
// in play with 50 balls (GameArena) and level 4 (two sections, two fields each, holes) proved again and
// again, each frame's slice of the proof at most `sliceMilliseconds` (the benchmark's argument). One
// iteration is one frame, timed whole; the counters give the slowest frame, the frames over 16.7 ms,
// and how many proofs were done in how many frames.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchGame.h"
#include "FrameTimes.h"
#include "game/core/LayerDefault.h"
#include "game/editor/EditorLevelFile.h"
#include "game/editor/MonoEditorProver.h"

using namespace Orrery;

namespace {

void BM_EditorProveFrame(benchmark::State& state) {
    Bench::BenchGame game(50);
    if (!game.Ok()) {
        state.SkipWithError("cannot create a save folder");
        return;
    }
    auto& prover =
        game.App().GetScene().CreateObject("Level Editor").AddComponent<Source::MonoEditorProver>();
    prover.sliceMilliseconds = static_cast<float>(state.range(0));
    prover.Bind(Source::LayerDefault::Default());
    std::ifstream in(std::filesystem::path(ORRERY_ASSETS_DIR) / "levels/level4.json");
    Source::EditorLevel level;
    std::string where, why;
    if (!Source::EditorLevelFile::Read(nlohmann::json::parse(in), level, where, why)) {
        state.SkipWithError(("level 4 does not open in the editor: " + why).c_str());
        return;
    }
    prover.Prove(level, "Mine");
    std::vector<double> frames;
    int proofs = 0;
    bool proven = true;
    for (auto _ : state) {
        frames.push_back(game.Frame());
        if (!prover.Busy()) {
            ++proofs;
            proven = proven && prover.Result() && prover.Result()->proven;
            prover.Prove(level, "Mine");
        }
    }
    if (!proven) state.SkipWithError("level 4 was not proven");
    state.counters["proofs"] = proofs;
    state.counters["frames_a_proof"] = proofs ? static_cast<double>(frames.size()) / proofs : 0.0;
    Bench::CountFrames(state, std::move(frames));
}

}  // namespace

// 1200 frames (20 s of play) a run.
BENCHMARK(BM_EditorProveFrame)->Arg(4)->Iterations(1200)->Unit(benchmark::kMillisecond);
