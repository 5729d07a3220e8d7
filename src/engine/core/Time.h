#pragma once
// The frame clock. The application's frame loop is its only writer; everything else reads it through
// the static Time facade.

#include <cstdint>

namespace Orrery::Engine {

struct Clock {
    /// Scaled seconds of the current frame (of the current physics step inside a fixed step).
    float deltaTime = 0.0f;
    /// Real seconds of the current frame, capped like the scaled one.
    float unscaledDeltaTime = 0.0f;
    /// Length of one physics step in scaled seconds.
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    /// Longest frame the loop accepts (real seconds); longer frames are cut to this.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// At most this many physics steps per frame; the remainder of a longer frame is dropped.
    int maxStepsPerFrame = 8;
    /// Scaled seconds since start.
    double time = 0.0;
    /// Real seconds since start.
    double unscaledTime = 0.0;
    /// Scaled seconds of physics simulated since start.
    double fixedTime = 0.0;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    /// Set by RealignFixedSteps; the frame loop clears it when it drops the carried-over step time.
    bool realignFixedSteps = false;
};

class Time {
  public:
    static Clock& Main() noexcept;
    /// Scaled frame time; inside a physics step the step length.
    static float DeltaTime() noexcept {
        const Clock& c = Main();
        return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
    }
    static float UnscaledDeltaTime() noexcept { return Main().unscaledDeltaTime; }
    static float FixedDeltaTime() noexcept { return Main().fixedDeltaTime; }
    static float TimeScale() noexcept { return Main().timeScale; }
    static void SetTimeScale(float scale) noexcept { Main().timeScale = scale < 0.0f ? 0.0f : scale; }
    static double Now() noexcept { return Main().time; }
    static double UnscaledNow() noexcept { return Main().unscaledTime; }
    static std::int64_t FrameCount() noexcept { return Main().frameCount; }
    /// The next frame counts its physics steps from its own start: the part of a step carried over from
    /// earlier frames is dropped, so what runs from then on does not depend on how long ran before.
    static void RealignFixedSteps() noexcept { Main().realignFixedSteps = true; }
    /// Puts the clock back to its start state (new application, new test).
    static void Reset() noexcept { Main() = Clock{}; }
};

}  // namespace Orrery::Engine
