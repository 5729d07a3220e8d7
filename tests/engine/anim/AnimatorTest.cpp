/*
 * Plays named states on an Animator and checks the values their clips write after whole frames.
 * The fixture adds the states while the panel is inactive, so each test begins with nothing
 * playing, and activating the panel starts the default state. From there tests switch states with
 * Play, step time with Frames and read the panel's own transform, which the channels' empty path
 * addresses.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>

#include "common/EngineFixture.h"
#include "engine/core/Errors.h"

using namespace Orrery::Engine;

namespace {

/// A panel with "Panel In" (fades the panel up over half a second), "Panel Out" (down) and a looping
/// "Pulse"; the alpha stands in the panel's local position x.
class AnimatorTest : public Orrery::Testing::EngineFixture {
  protected:
    AnimatorTest()
        : canvas(GetScene().CreateObject("Canvas")),
          panel(GetScene().CreateObject("Menu", &canvas.GetTransform())) {
        fadeIn.AddChannel("", "Transform.localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
        fadeOut.AddChannel("", "Transform.localPosition.x", AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f));
        pulse.AddChannel("", "Transform.localScale", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f));
        // Deactivated before the component is added, so that enabling waits until the states below
        // exist.
        panel.SetActive(false);
        animator = &panel.AddComponent<Animator>();
        animator->AddState("Panel In", &fadeIn, false);
        animator->AddState("Panel Out", &fadeOut, false);
        animator->AddState("Pulse", &pulse, true);  // the clip's own flag is off: the state's counts
    }
    float Alpha() const { return panel.GetTransform().LocalPosition().x; }

    SceneObject& canvas;
    SceneObject& panel;
    AnimationClip fadeIn, fadeOut, pulse;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EnablingPlaysTheDefaultStateOrElseTheFirst) {
    EXPECT_EQ(animator->CurrentStateName(), "");
    panel.SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Panel In");
    panel.SetActive(false);
    animator->SetDefaultState("Panel Out");
    panel.SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Panel Out");
    // Both fades stand at 0.5 halfway through, so it is the state name above that tells them
    // apart.
    Frames(1, 0.25);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, PlaySwitchesStatesAndRestartsTheCurrentOne) {
    panel.SetActive(true);
    Frames(1, 0.25);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-5f);
    animator->Play("Panel Out");
    EXPECT_EQ(animator->CurrentStateName(), "Panel Out");
    Frames(1, 0.125);
    EXPECT_NEAR(Alpha(), 0.75f, 1e-5f);
    // Without the restart the fade would reach 0.25 s and an alpha of 0.5, not 0.75.
    animator->Play("Panel Out");  // from its beginning again
    Frames(1, 0.125);
    EXPECT_NEAR(Alpha(), 0.75f, 1e-5f);
    // With the frame before, this makes 0.625 s, past the half second of the fade. The state has
    // ended at exactly 0 but remains the current one.
    Frames(4, 0.125);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->NormalizedTime(), 1.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Panel Out");

    animator->Play("Pulse");
    // 1.25 s of a one-second loop wraps to 0.25, where the scale is 1.25.
    Frames(5, 0.25);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_NEAR(panel.GetTransform().LocalScale().y, 1.25f, 1e-5f);
}

TEST_F(AnimatorTest, SpeedMultipliesStateTime) {
    panel.SetActive(true);
    animator->SetSpeed(0.5f);
    // Half a second at speed 0.5 is 0.25 s of state time, the middle of the fade.
    Frames(2, 0.25);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AnUnknownStateNamesTheAnimatorsObjectAndTheState) {
    panel.SetActive(true);
    Frames(1, 0.25);
    try {
        animator->Play("Panel Inn");
        FAIL() << "an unknown state must not play";
    } catch (const EngineError& e) {
        EXPECT_STREQ(
            e.what(),
            "Animator on \"Canvas/Menu\": no state \"Panel Inn\" (states: \"Panel In\", \"Panel Out\", "
            "\"Pulse\")");
    }
    // The current state goes on.
    EXPECT_EQ(animator->CurrentStateName(), "Panel In");
    // 0.25 s before the failed call and 0.125 s after it make 0.375 of 0.5 s, so an alpha of 0.75.
    Frames(1, 0.125);
    EXPECT_NEAR(Alpha(), 0.75f, 1e-5f);

    // A default state that does not exist fails when the animator is enabled.
    panel.SetActive(false);
    // The name is accepted here and only looked up on enabling, which is where the error appears.
    animator->SetDefaultState("Hidden");
    EXPECT_THROW(panel.SetActive(true), EngineError);
    // State names are unique: adding a second "Pulse" is refused.
    EXPECT_THROW(animator->AddState("Pulse", nullptr, false), EngineError);
}

TEST_F(AnimatorTest, AStateWithoutAClipPlaysNothing) {
    animator->AddState("Idle", nullptr, false);
    panel.SetActive(true);
    Frames(1, 0.25);
    // Ends "Panel In" midway. If that fade still ran, it would overwrite the 9 set below.
    animator->Play("Idle");
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->IsPlaying());
    panel.GetTransform().SetLocalPosition(Vec3(9.0f, 0.0f, 0.0f));
    Frames(2, 0.25);
    EXPECT_EQ(Alpha(), 9.0f);
}

}  // namespace
