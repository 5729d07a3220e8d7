#pragma once
// The ghost's timeline for a hint: for each move in turn the finger fades in on the field where the move
// starts, presses, slides it in a straight line to where the move ends (eased, and never quicker than a
// person can follow), holds it there and fades out; the whole sequence plays `passes` times.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace Orrery::Source {

struct HintMove {
    /// World points: the field where the move picks it up and where it lets it go.
    Engine::Vec3 from{0.0f};
    Engine::Vec3 to{0.0f};
    /// The solution's time for the drag, seconds.
    float seconds = 0.5f;
};

class HintPath {
  public:
    static constexpr float FadeSeconds = 0.3f;
    static constexpr float PressSeconds = 0.35f;
    static constexpr float HoldSeconds = 0.5f;
    /// The shortest slide shown: a solution's quick flick is slowed to this.
    static constexpr float MinimumSlideSeconds = 1.2f;

    struct Pose {
        /// The move shown (an index into the moves).
        std::size_t move = 0;
        /// Where the finger and the ghost field are.
        Engine::Vec3 at{0.0f};
        /// How far they are faded in, 0 to 1.
        float alpha = 0.0f;
        /// The finger is down on the field (from the press to the end of the hold).
        bool pressed = false;
    };

    HintPath() = default;
    HintPath(std::vector<HintMove> moves, int passes);

    /// Seconds from the start to the end of the last pass.
    float Duration() const noexcept;
    /// The pose `t` seconds after the start; past the end the last move's end, faded out.
    Pose At(float t) const noexcept;
    const std::vector<HintMove>& Moves() const noexcept { return moves_; }

    /// Seconds one move takes, fades included.
    static float MoveSeconds(const HintMove& move) noexcept;

  private:
    std::vector<HintMove> moves_;
    int passes_ = 0;
    float pass_ = 0.0f;
};

}  // namespace Orrery::Source
