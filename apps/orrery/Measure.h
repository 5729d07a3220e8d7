#pragma once
// Start-up and idle figures of the desktop app (orrery --measure): time from the start of main to the
// first frame shown, peak resident memory, and CPU used over the last ten seconds before quitting.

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
};

}  // namespace Orrery::Desktop
