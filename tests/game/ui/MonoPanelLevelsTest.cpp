// The shipped level select. On a fresh save level 1 is open and the others locked: a locked cell shows
// its lock and the "Locked" caption in a "Locked" label of its own (in "Result", when a cell has no such
// label). A won level's stars go into its "Stars" label and its best time into "Result"; a cell without
// "Stars" shows both in "Result", stars above the time. The levels are shown a set at a time, with the
// set's name and star total, opening on the set of the level being played; a tap on a locked cell
// shakes it, plays the refusal sound once (also over the pause panel), and says which level to win.
// Stars earned after a hint carry the hint's mark. Over the pause panel the HUD steps aside for it.

#include "game/ui/MonoPanelLevels.h"

#include <gtest/gtest.h>

#include <string>

#include "common/SpineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/BestFitText.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/LevelProgress.h"
#include "game/services/ProcessorSoundPool.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoShake.h"
#include "game/ui/localization/LocalizationManager.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class MonoPanelLevelsTest : public Orrery::Testing::SpineFixture {
  protected:
    MonoPanelLevelsTest() { assets = ORRERY_ASSETS_DIR; }

    static const RichTextLabel* Label(const Button& cell, const char* name) {
        const Transform* child = cell.GetTransform().Find(name);
        return child ? child->Owner().GetComponent<RichTextLabel>() : nullptr;
    }
    static bool Shows(const Button& cell, const char* name) {
        const Transform* child = cell.GetTransform().Find(name);
        return child && child->Owner().ActiveSelf();
    }
    std::string Text(const char* path) {
        const SceneObject* object = GetScene().Find(std::string("Canvas/Level Select/Card/") + path);
        return object && object->ActiveInHierarchy() ? object->GetComponent<RichTextLabel>()->Text()
                                                     : "(hidden)";
    }
    bool Active(const char* path) {
        const SceneObject* object = GetScene().Find(std::string("Canvas/Level Select/Card/") + path);
        return object && object->ActiveInHierarchy();
    }
    MonoPanelLevels& Open() {
        MonoGameFlow::Default().OpenLevels();
        Frames(3);
        MonoPanelLevels* levels = GetScene().FindObjectOfType<MonoPanelLevels>();
        EXPECT_NE(levels, nullptr);
        return *levels;
    }
    /// Pooled sources playing the refusal sound now.
    static int Refusals() {
        int n = 0;
        for (const auto& item : ProcessorSoundPool::Default().SoundPool())
            if (const AudioSource* s = item.audioSource.Get();
                s && s->IsPlaying() && s->Clip() && s->Clip()->Path().find("refuse") != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(MonoPanelLevelsTest, LockedCellsShowTheirLockAndTheLockedCaption) {
    StartGame();
    Frames(2);
    MonoPanelLevels& levels = Open();
    ASSERT_GE(levels.Cells().size(), 3u);
    const std::string locked = LocalizationManager::Localize("level_locked");
    for (std::size_t i = 0; i < levels.Cells().size(); ++i) {
        const Button& cell = *levels.Cells()[i].Get();
        SCOPED_TRACE(cell.Owner().Name());
        EXPECT_EQ(Shows(cell, "Lock"), i > 0);
        // The shipped cell has a "Locked" label of its own, beside the lock.
        ASSERT_NE(Label(cell, "Locked"), nullptr);
        EXPECT_EQ(Shows(cell, "Locked"), i > 0);
        EXPECT_EQ(Label(cell, "Locked")->Text(), locked);
        EXPECT_EQ(Label(cell, "Result")->Text(), "");
        EXPECT_FALSE(Label(cell, "Name")->Text().empty()) << "every shipped level has a name";
    }

    // A cell without a "Locked" label: the caption goes into "Result".
    const Button& third = *levels.Cells()[2].Get();
    GetScene().Destroy(third.GetTransform().Find("Locked")->Owner());
    Frames(1);
    levels.Refresh();
    EXPECT_EQ(Label(third, "Result")->Text(), locked);
}

TEST_F(MonoPanelLevelsTest, WonLevelsShowStarsAndBestTimeOnLinesOfTheirOwn) {
    StartGame();
    Frames(2);
    LevelProgress::RecordWin(0, 7.7f, 3);
    LevelProgress::RecordWin(1, 12.0f, 0);  // no stars: the time alone
    MonoPanelLevels& levels = Open();
    const Button& first = *levels.Cells()[0].Get();
    const Button& second = *levels.Cells()[1].Get();
    const Button& third = *levels.Cells()[2].Get();  // unlocked, never won
    const std::string seconds = LocalizationManager::Localize("best_time", {"7.7"});
    const struct {
        const Button* cell;
        std::string stars, result;
    } cases[] = {{&first, "\u2605\u2605\u2605", seconds},
                 {&second, "", LocalizationManager::Localize("best_time", {"12.0"})},
                 {&third, "", ""}};
    for (const auto& c : cases) {
        ASSERT_NE(Label(*c.cell, "Stars"), nullptr);
        EXPECT_EQ(Label(*c.cell, "Stars")->Text(), c.stars) << c.cell->Owner().Name();
        EXPECT_EQ(Label(*c.cell, "Result")->Text(), c.result) << c.cell->Owner().Name();
        EXPECT_FALSE(Shows(*c.cell, "Lock"));
    }

    // A cell made without the stars' label: both go into its result.
    GetScene().Destroy(first.GetTransform().Find("Stars")->Owner());
    Frames(1);
    levels.Refresh();
    EXPECT_EQ(Label(first, "Result")->Text(), "\u2605\u2605\u2605\n" + seconds);
}

TEST_F(MonoPanelLevelsTest, ASetAtATimeWithItsNameAndStarTotalOpeningOnTheLevelBeingPlayed) {
    // Playing level 14, with stars on levels 1, 2 and 12.
    StartGame([] { SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", 13); });
    Frames(2);
    for (const auto& [level, stars] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{11, 1}})
        LevelProgress::RecordWin(level, 9.0f, stars);
    MonoPanelLevels& levels = Open();
    const struct {
        int group;
        const char *name, *stars;
        bool prev, next;
        int first;  // the first cell shown, 1-based
    } pages[] = {{1, "Two at a Time", "\u2605 1 / 30", true, true, 11},
                 {2, "Grand Tour", "\u2605 0 / 30", true, true, 21},
                 {5, "Master Class", "\u2605 0 / 30", true, false, 51},
                 {0, "First Steps", "\u2605 5 / 30", false, true, 1}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        if (page.group != levels.ShownGroup()) levels.ShowGroup(page.group);
        Frames(1);
        EXPECT_EQ(Text("SetName"), page.name);
        EXPECT_EQ(Text("SetStars"), page.stars);
        EXPECT_EQ(Active("ButtonSetPrev"), page.prev);
        EXPECT_EQ(Active("ButtonSetNext"), page.next);
        // Its ten levels in the grid, in play order, and no other.
        const SceneObject* grid = GetScene().Find("Canvas/Level Select/Card/Grid");
        ASSERT_EQ(grid->GetTransform().ChildCount(), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(grid->GetTransform().GetChild(i).Owner().Name(),
                      "ButtonLevel" + std::to_string(page.first + i));
    }
}

TEST_F(MonoPanelLevelsTest, ALockedCellShakesRefusesAndSaysWhichLevelToWinFirst) {
    StartGame();
    Frames(2);
    LevelProgress::RecordWin(0, 9.0f, 2);  // levels 1 and 2 unlocked
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "from the menu");
        if (paused) {
            MonoLevelIntro::DefaultOrNull()->Show();
            MonoLevelIntro::DefaultOrNull()->Begin();
            Frames(2);
            MonoGameFlow::Default().Pause();
        }
        MonoPanelLevels& levels = Open();
        EXPECT_EQ(Text("Message"), "");
        levels.HandleCellClick(5);
        Frames(1);
        EXPECT_TRUE(levels.Cells()[5]->Owner().GetComponent<MonoShake>()->Shaking());
        EXPECT_EQ(Text("Message"), "Win level 2 first");
        EXPECT_EQ(Refusals(), 1) << "once, and heard at once: a pause holds only the sounds of play";
        EXPECT_EQ(MonoGameFlow::Default().CurOverlay(), MonoGameFlow::Overlay::Levels)
            << "nothing else happens";
        Frames(40);
        MonoGameFlow::Default().CloseLevels();
        Frames(2);
    }
}

// Over the pause panel the level select and the settings are as large as the screen allows; the HUD
// steps aside for them instead of showing through, and is back when they close, by either way.
TEST_F(MonoPanelLevelsTest, TheHudStepsAsideForTheLevelSelectAndTheSettingsWhilePaused) {
    StartGame();
    Frames(2);
    MonoLevelIntro::DefaultOrNull()->Show();
    MonoLevelIntro::DefaultOrNull()->Begin();
    Frames(2);
    const SceneObject& hud = *GetScene().Find("Canvas/Progress");
    MonoGameFlow& flow = MonoGameFlow::Default();
    const struct {
        const char* name;
        void (MonoGameFlow::*open)();
        void (MonoGameFlow::*close)();
    } cases[] = {{"levels, back", &MonoGameFlow::OpenLevels, &MonoGameFlow::CloseLevels},
                 {"settings, back", &MonoGameFlow::OpenSettings, &MonoGameFlow::CloseSettings},
                 {"levels, resumed", &MonoGameFlow::OpenLevels, &MonoGameFlow::Resume}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flow.Pause();
        EXPECT_TRUE(hud.ActiveSelf()) << "the pause panel leaves it be";
        (flow.*c.open)();
        EXPECT_FALSE(hud.ActiveSelf());
        (flow.*c.close)();
        EXPECT_TRUE(hud.ActiveSelf());
        flow.Resume();
        Frames(2);
    }
}

TEST_F(MonoPanelLevelsTest, StarsEarnedAfterAHintCarryTheHintsMark) {
    StartGame();
    Frames(2);
    LevelProgress::RecordHint(0);
    LevelProgress::RecordWin(0, 7.7f, 3);
    LevelProgress::RecordHint(1);
    LevelProgress::RecordWin(1, 12.0f, 0);  // a level without a par: the mark alone
    LevelProgress::RecordWin(2, 9.0f, 3);
    MonoGameFlow::Default().OpenLevels();
    Frames(3);
    const MonoPanelLevels& levels = *GetScene().FindObjectOfType<MonoPanelLevels>();
    const std::string mark = levels.hintMark;
    const std::string expected[] = {"\u2605\u2605\u2606 " + mark, mark, "\u2605\u2605\u2605"};
    // As given to the label: the fitting of the text measurer of the tests may drop its markup.
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(Label(*levels.Cells()[i].Get(), "Stars")->Owner().GetComponent<BestFitText>()->SourceText(),
                  expected[i])
            << "level " << i + 1;
}

}  // namespace
