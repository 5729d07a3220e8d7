/*
 * Measures how well level generation keeps to its time slice. It makes the requested number of
 * levels one after another, times each call to the generator's Work, then sorts the times and
 * prints the median, the 99th percentile, the longest and a histogram. At least one level must be
 * asked for, since the statistics index into the list of slices.
 */
#include "SliceTimes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "game/levelgen/LevelGenerator.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {
// The level maker's slice in the game, and the frame a 60 Hz screen gives.
constexpr double SliceMs = 4.0;
constexpr double FrameMs = 1000.0 / 60.0;
// Upper edges in rising order; each bin starts where the one before it ends.
constexpr double Bins[] = {2.0, 4.0, 5.0, 6.0, 8.0, 12.0, FrameMs};
}  // namespace

int SliceTimes(const SimOptions& options) {
    AssetDatabase::SetRoot(options.assets);
    const PieceLibrary pieces = PieceLibrary::Load();
    using Clock = std::chrono::steady_clock;
    std::vector<double> slices;
    double total = 0.0;
    for (int n = 0; n < options.sliceTimes; ++n) {
        // Seeds run from 1, and the difficulty climbs by 25 a level from 300 until it stays at 900
        // from the 25th level on (n = 24).
        LevelGenerator generator(pieces,
                                 {static_cast<std::uint64_t>(n + 1), std::min(900, 300 + 25 * n), "Endless"});
        Clock::time_point until;
        // Holds `until` by reference, so this one function serves each slice's new deadline. The
        // deadline counts only when Work asks, which is how a slice can last longer than 4 ms.
        const std::function<bool()> goOn = [&] { return Clock::now() < until; };
        bool done = false;
        while (!done) {
            const Clock::time_point start = Clock::now();
            until = start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double, std::milli>(SliceMs));
            done = generator.Work(goOn);
            slices.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            total += slices.back();
        }
    }
    std::sort(slices.begin(), slices.end());
    std::printf(
        "orrery-sim: %d levels made in %zu slices of %.0f ms (%.0f ms of work): median %.2f ms, 99th %.2f "
        "ms, "
        "longest %.2f ms\n",
        options.sliceTimes, slices.size(), SliceMs, total, slices[slices.size() / 2],
        slices[slices.size() * 99 / 100], slices.back());
    double low = 0.0;
    for (const double high : Bins) {
        // A time equal to an edge goes to the higher bin, and the last line takes those from
        // FrameMs up, so each slice is counted once.
        const auto count =
            std::count_if(slices.begin(), slices.end(), [&](double s) { return s >= low && s < high; });
        std::printf("  %5.1f to %5.1f ms: %ld\n", low, high, static_cast<long>(count));
        low = high;
    }
    std::printf("  over %4.1f ms: %ld\n", FrameMs,
                static_cast<long>(
                    std::count_if(slices.begin(), slices.end(), [](double s) { return s >= FrameMs; })));
    return 0;
}

}  // namespace Orrery::Sim
