// The shipped HUD's clock against the par: the time of the run to the tenth, beside the par, with the
// stars the run would earn if it ended now (at most two once a hint was shown in the level, from the save
// or from the ghost playing now), and the time alone on a level without a par.

#include "game/ui/MonoParClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/SpineFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/LevelProgress.h"
#include "game/core/MonoLevelPar.h"
#include "game/hint/MonoHintGhost.h"
#include "game/ui/MonoLevelIntro.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class MonoParClockTest : public Orrery::Testing::SpineFixture {
  protected:
    MonoParClockTest() { assets = ORRERY_ASSETS_DIR; }

    std::string Clock() {
        const SceneObject* value = GetScene().Find("Canvas/Progress/Clock/Value");
        return value && value->ActiveInHierarchy() ? value->GetComponent<RichTextLabel>()->Text()
                                                   : "(hidden)";
    }
    /// Plays on for `seconds` of game time in steps of a tenth.
    void PlayFor(double seconds) {
        for (double t = 0.0; t < seconds - 1e-6; t += 0.1)
            Frames(1, 0.1);
    }
    static std::string Number(double value, const char* format) {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }
};

TEST_F(MonoParClockTest, TheStarsDropAsTheTimePassesEachParAndNoParShowsTheTimeAlone) {
    StartGame();
    Frames(2);
    StopSpawners();
    const float par = Layer().levels[0].levelCtrl->Owner().GetComponent<MonoLevelPar>()->parSeconds;
    const std::string of = " / " + Number(par, "%g") + " s";
    MonoLevelIntro::DefaultOrNull()->Begin();
    const struct {
        double until;  // seconds of play
        std::string shown;
    } steps[] = {
        {0.5 * par, "★★★ " + Number(0.5 * par, "%.1f") + of},
        {1.5 * par, "★★☆ " + Number(1.5 * par, "%.1f") + of},
        {2.5 * par, "★☆☆ " + Number(2.5 * par, "%.1f") + of},
    };
    double played = 0.0;
    for (const auto& step : steps) {
        PlayFor(step.until - played);
        played = step.until;
        Frames(1, 0.0);  // the HUD's tick after the clock's
        EXPECT_EQ(Clock(), step.shown) << step.until << " s";
    }

    GetScene().DestroyImmediate(*Layer().levels[0].levelCtrl->Owner().GetComponent<MonoLevelPar>());
    Frames(1, 0.1);
    EXPECT_EQ(Clock(), Number(2.5 * par + 0.1, "%.1f") + " s");
}

TEST_F(MonoParClockTest, AfterAHintTheClockShowsAtMostTheTwoStarsTheWinWillGive) {
    StartGame();
    Frames(2);
    StopSpawners();
    const float par = Layer().levels[0].levelCtrl->Owner().GetComponent<MonoLevelPar>()->parSeconds;
    const std::string early = "★★☆ " + Number(0.2, "%.1f") + " / " + Number(par, "%g") + " s";

    // Shown in an earlier run (kept in the save): capped from the run's first tenth.
    LevelProgress::RecordHint(0);
    MonoLevelIntro::DefaultOrNull()->Begin();
    PlayFor(0.2);
    Frames(1, 0.0);
    EXPECT_EQ(Clock(), early);

    // A win clears it: the next run may earn three again.
    LevelProgress::RecordWin(0, 0.5f * par, 3);
    Layer().Restart();
    Frames(2);
    MonoLevelIntro::DefaultOrNull()->Begin();
    PlayFor(0.2);
    Frames(1, 0.0);
    EXPECT_EQ(Clock().rfind("★★★ ", 0), 0u) << Clock();

    // Shown now, in this run: capped at once.
    ASSERT_TRUE(MonoHintGhost::Default().Play());
    Frames(1, 0.1);
    EXPECT_EQ(Clock().rfind("★★☆ ", 0), 0u) << Clock();
}

}  // namespace
