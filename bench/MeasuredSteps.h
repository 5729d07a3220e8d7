#pragma once
// The measured loop of a benchmark in a function of its own, so that callgrind can count the instructions
// of those steps alone (set-up and warm-up steps excluded):
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*RunMeasured*'
//            build/release/bench/orrery-bench --benchmark_filter=<name>
// The total over the run divided by the iterations is the figure per step; variants with fixed iterations
// (the "Late" ones) make it the same run after run.

#include <benchmark/benchmark.h>

namespace Orrery::Bench {

template <class Step>
[[gnu::noinline]] void RunMeasured(benchmark::State& state, Step&& step) {
    for (auto _ : state)
        step();
}

}  // namespace Orrery::Bench
