// The ghost's timeline: where the finger and the ghost field are, how faded in, and whether the finger
// presses, at each moment of a hint of two moves shown twice.

#include "game/hint/HintPath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

constexpr float Fade = HintPath::FadeSeconds, Press = HintPath::PressSeconds, Hold = HintPath::HoldSeconds;

const HintMove Quick{{0, 0, 0}, {4, 0, 0}, 0.5f};  // slowed to the shortest slide
const HintMove Slow{{4, 0, 0}, {4, 0, 6}, 3.0f};   // slides as slowly as the solution's drag

TEST(HintPathTest, EachMoveFadesInPressesSlidesHoldsAndFadesOut) {
    const HintPath path({Quick, Slow}, 2);
    const float slide = HintPath::MinimumSlideSeconds;
    const float first = HintPath::MoveSeconds(Quick), second = HintPath::MoveSeconds(Slow);
    EXPECT_FLOAT_EQ(first, 2 * Fade + Press + slide + Hold);
    EXPECT_FLOAT_EQ(second, 2 * Fade + Press + 3.0f + Hold);
    EXPECT_FLOAT_EQ(path.Duration(), 2 * (first + second));
    struct Case {
        float t;
        std::size_t move;
        Vec3 at;
        float alpha;
        bool pressed;
    };
    const Case cases[] = {
        {0.0f, 0, {0, 0, 0}, 0.0f, false},
        {Fade * 0.5f, 0, {0, 0, 0}, 0.5f, false},
        {Fade + Press * 0.5f, 0, {0, 0, 0}, 1.0f, true},
        {Fade + Press + slide * 0.5f, 0, {2, 0, 0}, 1.0f, true},  // halfway at half time (eased)
        {Fade + Press + slide + Hold * 0.5f, 0, {4, 0, 0}, 1.0f, true},
        {first - Fade * 0.5f, 0, {4, 0, 0}, 0.5f, false},
        {first + Fade + Press + 1.5f, 1, {4, 0, 3}, 1.0f, true},
        {first + second + Fade + Press, 0, {0, 0, 0}, 1.0f, true},  // the second pass
        {2 * (first + second) + 1.0f, 1, {4, 0, 6}, 0.0f, false},   // over
    };
    for (const Case& c : cases) {
        const HintPath::Pose pose = path.At(c.t);
        EXPECT_EQ(pose.move, c.move) << c.t << " s";
        EXPECT_NEAR(glm::distance(pose.at, c.at), 0.0f, 1e-4f) << c.t << " s";
        EXPECT_NEAR(pose.alpha, c.alpha, 1e-4f) << c.t << " s";
        EXPECT_EQ(pose.pressed, c.pressed) << c.t << " s";
    }
}

TEST(HintPathTest, TheSlideKeepsToTheStraightLineAndNeverGoesBack) {
    const HintPath path({Slow}, 1);
    float along = -1.0f;
    for (float t = 0.0f; t < path.Duration(); t += 0.01f) {
        const Vec3 at = path.At(t).at;
        EXPECT_FLOAT_EQ(at.x, 4.0f) << t << " s";
        EXPECT_GE(at.z, along) << t << " s";
        along = at.z;
    }
    EXPECT_FLOAT_EQ(along, 6.0f);
}

TEST(HintPathTest, APathWithoutMovesShowsNothing) {
    const HintPath path({}, 2);
    EXPECT_FLOAT_EQ(path.Duration(), 0.0f);
    EXPECT_FLOAT_EQ(path.At(0.5f).alpha, 0.0f);
}

}  // namespace
