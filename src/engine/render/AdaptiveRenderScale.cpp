#include "engine/render/AdaptiveRenderScale.h"

#include <algorithm>
#include <cmath>

namespace Orrery::Engine {

AdaptiveRenderScale::AdaptiveRenderScale(float highest, float lowest) noexcept {
    SetBounds(highest, lowest);
}

void AdaptiveRenderScale::SetBounds(float highest, float lowest) noexcept {
    highest = std::clamp(highest, 1e-3f, 1.0f);
    lowest = std::clamp(lowest, 1e-3f, highest);
    if (highest == highest_ && lowest == lowest_) return;
    highest_ = highest;
    lowest_ = lowest;
    // The first step at or below the lowest scale is the lowest step (a little slack for rounding).
    lowestStep_ = 0;
    for (float s = highest_; s > lowest_ * 1.0001f && lowestStep_ < 64; s *= StepFactor)
        ++lowestStep_;
    step_ = std::min(step_, lowestStep_);
}

float AdaptiveRenderScale::Scale() const noexcept {
    if (step_ >= lowestStep_) return lowest_;
    return highest_ * std::pow(StepFactor, static_cast<float>(step_));
}

void AdaptiveRenderScale::EndWindow() noexcept {
    frames_ = 0;
    misses_ = 0;
}

bool AdaptiveRenderScale::AddFrame(double milliseconds) noexcept {
    if (!(milliseconds > 0.0) || milliseconds > IgnoredMs) return false;
    ++frames_;
    if (milliseconds > MissedMs) ++misses_;

    if (misses_ > MissesToLower) {
        // Down at once, without waiting for the window's end; a step up that did this is tried
        // again only after twice the wait.
        EndWindow();
        roomWindows_ = 0;
        if (trialRaise_) roomWindowsToRaise_ = std::min(roomWindowsToRaise_ * 2, MostRoomWindowsToRaise);
        trialRaise_ = false;
        if (step_ >= lowestStep_) return false;
        ++step_;
        return true;
    }
    if (frames_ < WindowFrames) return false;

    const bool room = misses_ <= MissesWithRoom;
    EndWindow();
    if (!room) {
        // Neither slow enough to lower nor with room: hold (a step up still on trial stays so).
        roomWindows_ = 0;
        return false;
    }
    if (trialRaise_) {
        // The step up held: the next one may come as soon as the first did.
        trialRaise_ = false;
        roomWindowsToRaise_ = RoomWindowsToRaise;
    }
    if (step_ == 0 || ++roomWindows_ < roomWindowsToRaise_) return false;
    roomWindows_ = 0;
    --step_;
    trialRaise_ = true;
    return true;
}

}  // namespace Orrery::Engine
