#pragma once
// Start-up and idle figures of the desktop app (orrery --measure): time from the start of main to the
// first frame shown, peak resident memory, CPU used over the last ten seconds before quitting and the
// mean frame time over those seconds (a level in play draws its frames back to back, so that figure is
// what one frame costs).

#include <chrono>
#include <string>

namespace Orrery::Desktop {

class Measure {
  public:
    /// Call first thing in main.
    static void MarkStart() noexcept;
    /// Call after each presented frame; returns true once `quitAfter` seconds have passed.
    bool FrameShown(double quitAfter);
    /// The figures as one line of JSON.
    std::string Report() const;

  private:
    double firstFrameSeconds_ = -1.0;
    double idleStartWall_ = -1.0;
    double idleStartCpu_ = 0.0;
    double endWall_ = 0.0;
    double endCpu_ = 0.0;
    int framesInWindow_ = 0;
};

}  // namespace Orrery::Desktop
