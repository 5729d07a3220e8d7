#pragma once
// The fraction of the screen's resolution the 3D scene is drawn at, following the measured frame
// time so that frames keep a display's pace (16.7 ms). Frames that miss it lower the scale a step at
// once; a long run of frames with room raises it a step again. Down is quick (a few missed frames of
// one window), up is slow (two seconds with room), and a step up that made frames miss waits twice as
// long before it is tried again, up to half a minute: the scale settles instead of swinging between
// two steps. The steps run from the highest scale down by 15 % each, never below the lowest.
//
// Only frames that were drawn belong here; a frame longer than a quarter second says nothing about
// drawing (a hidden page, a level loading) and is ignored.

namespace Orrery::Engine {

class AdaptiveRenderScale {
  public:
    /// A display's frame at 60 Hz.
    static constexpr double FrameBudgetMs = 1000.0 / 60.0;
    /// A frame counts as missed past a quarter more than the budget (late by a refresh, not by jitter).
    static constexpr double MissedMs = FrameBudgetMs * 1.25;
    /// Frames longer than this are ignored.
    static constexpr double IgnoredMs = 250.0;
    /// Frames judged together (half a second at 60 Hz).
    static constexpr int WindowFrames = 30;
    /// More missed frames than this in a window lower the scale.
    static constexpr int MissesToLower = 5;
    /// A window with at most this many missed frames has room.
    static constexpr int MissesWithRoom = 1;
    /// Windows with room in a row before the first step up, and the most a failed step up raises it to.
    static constexpr int RoomWindowsToRaise = 4;
    static constexpr int MostRoomWindowsToRaise = 64;
    /// Each step down multiplies the scale by this.
    static constexpr float StepFactor = 0.85f;

    /// Adapts between `highest`, where it starts, and `lowest` (fractions of the screen's resolution;
    /// clamped to 0 < lowest <= highest <= 1).
    AdaptiveRenderScale(float highest, float lowest) noexcept;

    /// New bounds (the screen's pixel ratio changed); the step is kept within them.
    void SetBounds(float highest, float lowest) noexcept;
    /// Counts one drawn frame that took `milliseconds` since the one before; true when the scale changed.
    bool AddFrame(double milliseconds) noexcept;

    float Scale() const noexcept;
    /// Steps below the highest scale (0 at the highest).
    int Step() const noexcept { return step_; }
    float Highest() const noexcept { return highest_; }
    float Lowest() const noexcept { return lowest_; }

  private:
    void EndWindow() noexcept;

    float highest_ = 1.0f, lowest_ = 1.0f;
    int step_ = 0, lowestStep_ = 0;
    int frames_ = 0, misses_ = 0;
    int roomWindows_ = 0, roomWindowsToRaise_ = RoomWindowsToRaise;
    /// The last change was a step up, not yet borne out by a window without misses.
    bool trialRaise_ = false;
};

}  // namespace Orrery::Engine
