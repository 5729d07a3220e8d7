// The shipped win panel after wins of level 1 at different speeds: its time, par, stars, score (and how
// it is made) and new-best badge, and a try-again button only while a third star is still to be earned.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/SpineFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/DataGameMain.h"
#include "game/core/MonoLevelPar.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoUI.h"
#include "game/ui/MonoWinActions.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class WinPanelTest : public Orrery::Testing::SpineFixture {
  protected:
    WinPanelTest() { assets = ORRERY_ASSETS_DIR; }

    std::string Text(const char* path) {
        const SceneObject* object = GetScene().Find(std::string("Canvas/Win/Card/") + path);
        if (!object || !object->ActiveInHierarchy()) return "(hidden)";
        std::string text = object->GetComponent<RichTextLabel>()->Text();
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }
    bool Active(const char* path) {
        const SceneObject* object = GetScene().Find(std::string("Canvas/Win/Card/") + path);
        return object && object->ActiveInHierarchy();
    }

    /// Plays the current level from its intro card for `seconds`, scoring `score`, and wins it.
    void WinAfter(double seconds, int score) {
        MonoLevelIntro::DefaultOrNull()->Begin();
        for (double t = 0.0; t < seconds - 1e-6; t += 0.1)
            Frames(1, 0.1);
        DataGameMain::Default().SetScores(score);
        WinCurrentLevel();
        Frames(3);
    }
};

TEST_F(WinPanelTest, ItShowsTheRunAgainstTheParAndOffersATryForTheThirdStar) {
    StartGame();
    Frames(2);
    StopSpawners();
    const float par = Layer().levels[0].levelCtrl->Owner().GetComponent<MonoLevelPar>()->parSeconds;
    const struct {
        double seconds;
        const char* stars;
        bool tryAgain, newBest;
    } runs[] = {
        {1.5 * par, "★★☆", true, true},   // the first win is a best
        {2.5 * par, "★☆☆", true, false},  // slower
        {0.5 * par, "★★★", false, true},
    };
    MonoLevelIntro::DefaultOrNull()->Show();
    for (const auto& run : runs) {
        SCOPED_TRACE(run.seconds);
        WinAfter(run.seconds, 120);
        ASSERT_EQ(MonoUI::Default().CurState(), MonoUI::State::Win);
        EXPECT_EQ(Text("Stars"), run.stars);
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.1f", run.seconds);
        EXPECT_EQ(Text("Result"), std::string("Level 1 · ") + seconds + " s");
        char parText[16];
        std::snprintf(parText, sizeof parText, "%g", static_cast<double>(par));
        EXPECT_EQ(Text("Par"), std::string("Par ") + parText + " s");
        EXPECT_EQ(Text("Score"), "Score 120");
        EXPECT_EQ(Text("ScoreRule"), "10 a ball home, 50 a section") << "the scene's score rule";
        EXPECT_EQ(Active("NewBest"), run.newBest);
        EXPECT_EQ(Active("ButtonTryAgain"), run.tryAgain);
        EXPECT_TRUE(Active("ButtonNextLevel"));
        EXPECT_TRUE(Active("ButtonContinue"));
        // Again, from its card, until the last run.
        GetScene().FindObjectOfType<MonoWinActions>()->HandleButtonTryAgainClick();
        Frames(1);
        EXPECT_EQ(Layer().CurLevelIndex(), 0);
        EXPECT_TRUE(MonoLevelIntro::DefaultOrNull()->Shown());
    }
}

}  // namespace
