// The ways into a level besides the cycle, on the spine's five levels: each goes through the layer's
// Restart, so the level is saved, the score cleared and the menu shown, and each reports what the
// layer's rule says of a Restart after a win or without one.

#include "game/core/LevelEntry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/SpineFixture.h"
#include "engine/core/Errors.h"
#include "engine/storage/SaveStore.h"
#include "game/core/DataGameMain.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/ui/MonoUI.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class LevelEntryTest : public Orrery::Testing::SpineFixture {};

TEST_F(LevelEntryTest, EachEntryPlaysItsLevelThroughRestartAndReportsIt) {
    struct Case {
        const char* name;
        int startAt;  // saved level index at launch
        bool won;     // the current level was just won
        std::function<void(LayerDefault&)> enter;
        int playing;                        // 0-based level played afterwards
        std::vector<std::string> reported;  // after the win's level_complete, if any
    };
    const std::vector<Case> cases{
        {"chosen from the menu",
         0,
         false,
         [](LayerDefault& l) { LevelEntry::Choose(l, 3); },
         3,
         {"level_restart 4"}},
        {"chosen after a win, not the one after it",
         1,
         true,
         [](LayerDefault& l) { LevelEntry::Choose(l, 0); },
         0,
         {"level_restart 1"}},
        {"next after a win", 1, true, LevelEntry::Next, 2, {"level_started 3"}},
        {"next after the last level's win wraps", 4, true, LevelEntry::Next, 0, {"level_started 1"}},
        {"next without a win", 2, false, LevelEntry::Next, 3, {"level_restart 4"}},
        {"again after a win", 2, true, LevelEntry::Again, 2, {"level_restart 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.Stop();
        StartGame([&] { SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", c.startAt); });
        Layer().SetPlaying(true);
        if (c.won) WinCurrentLevel();
        DataGameMain::Default().SetScores(40);
        analytics.clear();
        c.enter(Layer());
        EXPECT_EQ(analytics, c.reported);
        EXPECT_EQ(Layer().CurLevelIndex(), c.playing);
        EXPECT_FALSE(Layer().PlayerWon());
        EXPECT_FALSE(Layer().Playing());
        EXPECT_EQ(MonoLevelController::Current(), &Level(c.playing));
        EXPECT_TRUE(Level(c.playing).Owner().ActiveSelf());
        EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex), c.playing);
        EXPECT_EQ(DataGameMain::Default().Scores(), 0);
        EXPECT_EQ(MonoUI::Default().CurState(), MonoUI::State::MainMenu);
    }
}

TEST_F(LevelEntryTest, ALevelOutsideTheListIsRefusedAndNothingChanges) {
    StartGame([] { SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", 2); });
    for (int index : {-1, 5, 40}) {
        EXPECT_THROW(LevelEntry::Choose(Layer(), index), EngineError) << index;
        EXPECT_EQ(Layer().CurLevelIndex(), 2);
        EXPECT_TRUE(analytics.empty());
    }
}

}  // namespace
