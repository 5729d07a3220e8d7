/*
 * Runs the HUD on a small hand-built hierarchy inside a started game and checks that its widgets
 * follow the game's state. The receiver's progress goes to the bar and the slider while the layer
 * is playing, and a change of the score in the game data starts a timed roll of the counter. Both
 * are driven by frames, so a test changes a value, steps some frames and then reads the widgets.
 */
#include "game/ui/MonoPanelProgress.h"

#include <gtest/gtest.h>

#include "common/SpineFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataGameMain.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class HudTest : public Orrery::Testing::SpineFixture {
  protected:
    HudTest() {
        StartGame();
        // Without spawners no new balls arrive to disturb the received count that a test sets by
        // hand.
        StopSpawners();
        clip.SetLength(0.2f);
        // The arguments are start time, start value, end time and end value: the scale grows from
        // 1 to 1.2 within 0.2 s.
        clip.AddChannel("", "Transform.localScale", AnimationCurve::Linear(0, 1, 0.2f, 1.2f));
        SceneObject& hudObject = GetScene().CreateObject("HUD", nullptr, std::make_unique<RectTransform>());
        SceneObject& counter =
            GetScene().CreateObject("Counter", &hudObject.GetTransform(), std::make_unique<RectTransform>());
        auto& animator = counter.AddComponent<Animator>();
        animator.AddState("ScoresAdd", &clip, false);
        hud = &hudObject.AddComponent<MonoPanelProgress>();
        hud->animatorScoresCounter = &animator;
        hud->textScoresCounter = &counter.AddComponent<RichTextLabel>();
        hud->progressBar =
            &GetScene()
                 .CreateObject("Bar", &hudObject.GetTransform(), std::make_unique<RectTransform>())
                 .AddComponent<Image>();
        hud->progressBarSlider =
            &GetScene()
                 .CreateObject("Slider", &hudObject.GetTransform(), std::make_unique<RectTransform>())
                 .AddComponent<Slider>();
        hud->scoresAnimTime = 1.0f;
        // Comes after the widgets and the roll time are assigned, so that set-up finds them in
        // place.
        hud->Bind(Layer());
    }
    AnimationClip clip;
    MonoPanelProgress* hud = nullptr;
};

TEST_F(HudTest, TheBarShowsTheReceiversProgressOnlyWhilePlaying) {
    MonoBallReceiver& r = *MonoBallReceiver::Current();
    // A half is no multiple of a third, so any progress written by mistake would show up against
    // it.
    hud->progressBar->SetFillAmount(0.5f);
    // One ball of a goal of three, which gives the 1/3 expected once the layer is playing.
    r.receivedBalls = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(hud->progressBar->FillAmount(), 0.5f) << "the bar stands still while not playing";
    Layer().SetPlaying(true);
    Frames(1);
    EXPECT_NEAR(hud->progressBar->FillAmount(), 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(hud->progressBarSlider->Value(), 1.0f / 3.0f, 1e-5f);
    // Above the goal the HUD writes the fraction as it is: a slider with room above 1 shows 4/3; the
    // image's fill amount is the image's own clamp.
    hud->progressBarSlider->SetMaxValue(2.0f);
    r.receivedBalls = 4;
    Frames(1);
    EXPECT_NEAR(hud->progressBarSlider->Value(), 4.0f / 3.0f, 1e-5f) << "the fraction is written unclamped";
    EXPECT_FLOAT_EQ(hud->progressBar->FillAmount(), 1.0f) << "above the goal the bar is full";
}

TEST_F(HudTest, TheCounterRollsToEachNewScore) {
    DataGameMain& data = DataGameMain::Default();
    data.SetScores(100);
    Frames(1);  // the observer sees the change; the roll starts
    EXPECT_EQ(hud->animatorScoresCounter->CurrentStateName(), "ScoresAdd");
    Frames(30);  // half way through a one-second roll
    const int midway = hud->CurScores();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 100);
    EXPECT_EQ(hud->textScoresCounter->Text(), std::to_string(midway));
    data.SetScores(10);  // the first roll is killed where it stands
    Frames(2);
    // The second roll starts from the midway value and heads for 10, so the counter may only fall.
    // Had the first roll gone on, it would have climbed towards 100.
    EXPECT_LE(hud->CurScores(), midway);
    // 70 frames are more than the 60 that a one-second roll takes.
    Frames(70);
    EXPECT_EQ(hud->CurScores(), 10);
    EXPECT_EQ(hud->textScoresCounter->Text(), "10");
}

TEST_F(HudTest, ARestartRollsTheCounterDownToZero) {
    DataGameMain::Default().SetScores(40);
    Frames(80);
    ASSERT_EQ(hud->CurScores(), 40);
    // The test sets no score here: the restart itself puts it back to zero, and the counter
    // follows within the next 80 frames.
    Layer().Restart();
    Frames(80);
    EXPECT_EQ(hud->CurScores(), 0);
    EXPECT_EQ(hud->textScoresCounter->Text(), "0");
}

}  // namespace
