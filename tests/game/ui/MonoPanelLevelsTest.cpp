// The shipped level select on a fresh save: level 1 open, the others locked. A cell with a "Locked"
// label of its own shows it on locked levels only and leaves "Result" empty; a cell without one gets
// the caption in "Result", as cells always did. A won level's stars go into its "Stars" label and its
// best time into "Result"; a cell without "Stars" shows both in "Result", stars above the time. Stars
// earned after a hint carry the hint's mark.

#include "game/ui/MonoPanelLevels.h"

#include <gtest/gtest.h>

#include "common/SpineFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BestFitText.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/LevelProgress.h"
#include "game/ui/MonoGameFlow.h"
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
};

TEST_F(MonoPanelLevelsTest, OnlyLockedCellsShowTheLockedCaptionInItsOwnLabel) {
    StartGame();
    Frames(2);
    MonoGameFlow::Default().OpenLevels();
    Frames(3);
    MonoPanelLevels* levels = GetScene().FindObjectOfType<MonoPanelLevels>();
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->Cells().size(), 3u);
    const std::string locked = LocalizationManager::Localize("level_locked");
    for (std::size_t i = 0; i < levels->Cells().size(); ++i) {
        const Button& cell = *levels->Cells()[i].Get();
        const RichTextLabel* caption = Label(cell, "Locked");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->Owner().ActiveInHierarchy(), i > 0) << cell.Owner().Name();
        if (i > 0) {
            EXPECT_EQ(caption->Text(), locked);
        }
        EXPECT_EQ(Label(cell, "Result")->Text(), "") << cell.Owner().Name();
    }

    // A cell made without the label: the caption goes into its result, as before.
    const Button& third = *levels->Cells()[2].Get();
    GetScene().Destroy(third.GetTransform().Find("Locked")->Owner());
    Frames(1);
    levels->Refresh();
    EXPECT_EQ(Label(third, "Result")->Text(), locked);
}

TEST_F(MonoPanelLevelsTest, WonLevelsShowStarsAndBestTimeOnLinesOfTheirOwn) {
    StartGame();
    Frames(2);
    LevelProgress::RecordWin(0, 7.7f, 3);
    LevelProgress::RecordWin(1, 12.0f, 0);  // no stars: the time alone
    MonoGameFlow::Default().OpenLevels();
    Frames(3);
    MonoPanelLevels* levels = GetScene().FindObjectOfType<MonoPanelLevels>();
    ASSERT_NE(levels, nullptr);
    const Button& first = *levels->Cells()[0].Get();
    const Button& second = *levels->Cells()[1].Get();
    const Button& third = *levels->Cells()[2].Get();  // unlocked, never won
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
    }

    // A cell made without the stars' label: both go into its result.
    GetScene().Destroy(first.GetTransform().Find("Stars")->Owner());
    Frames(1);
    levels->Refresh();
    EXPECT_EQ(Label(first, "Result")->Text(), "\u2605\u2605\u2605\n" + seconds);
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
