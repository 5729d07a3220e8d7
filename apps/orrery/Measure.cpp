/*
 * Samples wall and CPU clocks after each shown frame and turns the differences into one JSON line.
 * MarkStart fixes the zero point that the wall times count from; FrameShown notes the first frame,
 * opens the idle window near the end and keeps moving its end forward; Report then divides CPU
 * time and frame count by the window's length.
 */
#include "Measure.h"

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace Orrery::Desktop {

namespace {
// The static is set on the first call and kept, which is why MarkStart has to run before anything
// else asks for the time.
std::chrono::steady_clock::time_point& Start() noexcept {
    static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start()).count();
}
// User plus system time of the whole process, all threads together, so the percentage in Report
// can exceed 100.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
/// Peak resident set in megabytes (VmHWM).
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    // A line such as "VmHWM: 51200 kB" gives 50.0: stod skips the blanks and stops at the unit.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1.0;
}
}  // namespace

void Measure::MarkStart() noexcept {
    (void)Start();
}

bool Measure::FrameShown(double quitAfter) {
    const double now = WallSeconds();
    if (firstFrameSeconds_ < 0.0) firstFrameSeconds_ = now;
    // With quitAfter 30 the window opens at the first frame from 20 s on; with 10 or less it opens
    // at the first frame.
    if (idleStartWall_ < 0.0 && now >= quitAfter - 10.0) {
        idleStartWall_ = now;
        idleStartCpu_ = CpuSeconds();
        framesInWindow_ = 0;
    } else if (idleStartWall_ >= 0.0) {
        // The opening frame is not counted, so this counts intervals: frames at 20.0, 20.5 and
        // 21.0 s give 2 over 1 s, or 500 ms each.
        ++framesInWindow_;
    }
    endWall_ = now;
    endCpu_ = CpuSeconds();
    return now >= quitAfter;
}

std::string Measure::Report() const {
    const double wall = endWall_ - idleStartWall_;
    // 0.5 s of CPU over a 10 s window gives 5.0; -1 stands for no figure, here and in the frame
    // time.
    const double cpu = wall > 0.0 ? (endCpu_ - idleStartCpu_) / wall * 100.0 : -1.0;
    const double frameMs = framesInWindow_ > 0 ? wall / framesInWindow_ * 1000.0 : -1.0;
    char line[320];
    std::snprintf(line, sizeof line,
                  "{\"first_frame_ms\": %.1f, \"peak_memory_mb\": %.1f, \"idle_cpu_percent\": %.1f, "
                  "\"idle_seconds\": %.1f, \"frames\": %d, \"frame_ms\": %.2f}",
                  firstFrameSeconds_ * 1000.0, PeakMegabytes(), cpu, wall, framesInWindow_, frameMs);
    return line;
}

}  // namespace Orrery::Desktop
