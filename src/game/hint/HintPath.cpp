/*
 * Maps a time to the pose of the hint's finger, with no state that changes after construction. At
 * folds the time into one pass, walks the moves to find the running one, and derives position,
 * fade and press from the time left over.
 */
#include "game/hint/HintPath.h"

#include <algorithm>
#include <cmath>

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {
float Slide(const HintMove& move) noexcept {
    return std::max(move.seconds, HintPath::MinimumSlideSeconds);
}
}  // namespace

HintPath::HintPath(std::vector<HintMove> moves, int passes) : moves_(std::move(moves)), passes_(passes) {
    for (const HintMove& move : moves_)
        pass_ += MoveSeconds(move);
}

float HintPath::MoveSeconds(const HintMove& move) noexcept {
    // A quick flick takes 0.6 + 0.35 + 1.2 + 0.5 = 2.65 s, so two of them played twice last 10.6
    // s.
    return 2.0f * FadeSeconds + PressSeconds + Slide(move) + HoldSeconds;
}

float HintPath::Duration() const noexcept {
    return pass_ * static_cast<float>(std::max(0, passes_));
}

HintPath::Pose HintPath::At(float t) const noexcept {
    Pose pose;
    if (moves_.empty()) return pose;
    // Outside the timeline alpha stays 0 and pressed stays false.
    if (t < 0.0f || t >= Duration() || pass_ <= 0.0f) {
        pose.move = t < 0.0f ? 0 : moves_.size() - 1;
        pose.at = t < 0.0f ? moves_.front().from : moves_.back().to;
        return pose;
    }
    t = std::fmod(t, pass_);
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        const HintMove& move = moves_[i];
        const float length = MoveSeconds(move);
        // The last move takes whatever time is left, so rounding in the sums cannot run past the
        // list.
        if (t >= length && i + 1 < moves_.size()) {
            t -= length;
            continue;
        }
        pose.move = i;
        const float slide = Slide(move);
        const float slideStart = FadeSeconds + PressSeconds;
        const float k = std::clamp((t - slideStart) / slide, 0.0f, 1.0f);
        // Smoothstep: a quarter of the slide's time covers about 0.16 of the way.
        const float eased = k * k * (3.0f - 2.0f * k);
        pose.at = move.from + (move.to - move.from) * eased;
        pose.alpha = std::clamp(std::min(t, length - t) / FadeSeconds, 0.0f, 1.0f);
        pose.pressed = t >= FadeSeconds && t < slideStart + slide + HoldSeconds;
        return pose;
    }
    return pose;
}

}  // namespace Orrery::Source
