#pragma once
// The counters of a benchmark whose iterations are the game's frames: the slowest frame, the 99th
// percentile and the frames over 16.7 ms (a frame at 60 Hz).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace Orrery::Bench {

inline void CountFrames(benchmark::State& state, std::vector<double> frameMs) {
    constexpr double FrameBudgetMs = 1000.0 / 60.0;
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["slowest_ms"] = frameMs.empty() ? 0.0 : frameMs.back();
    state.counters["p99_ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() * 99 / 100];
    state.counters["over_16.7ms"] =
        static_cast<double>(frameMs.end() - std::upper_bound(frameMs.begin(), frameMs.end(), FrameBudgetMs));
}

}  // namespace Orrery::Bench
