/*
 * Starts the whole game through the fixture, in some tests with a level index already saved, then
 * drives the layer by winning, restarting and advancing frames. Results are read from several
 * sides: the layer's own index, the active flags of the level objects, the index in the save store
 * and the list of analytics strings. A win does not itself enable the next level; the Restart that
 * follows does, so the tests keep that order.
 */
#include "game/core/LayerDefault.h"

#include <gtest/gtest.h>

#include "common/SpineFixture.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/SaveStore.h"
#include "game/core/DataGameMain.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/ui/MonoUI.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class LayerDefaultTest : public Orrery::Testing::SpineFixture {
  protected:
    // Reads with the layer's own key, while the tests seed the store under a literal string. If
    // the two stop naming the same entry, the seeded tests fail because the layer no longer finds
    // the index.
    int Stored() { return ProcessorSaveLoad::Load<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex); }
    bool LevelActive(int i) { return Level(i).Owner().ActiveSelf(); }
};

TEST_F(LayerDefaultTest, FirstLaunchEnablesTheFirstLevelQuietly) {
    StartGame();
    EXPECT_EQ(Layer().CurLevelIndex(), 0);
    EXPECT_TRUE(LevelActive(0));
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(LevelActive(i));
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(analytics.empty());
    EXPECT_EQ(MonoUI::Default().CurState(), MonoUI::State::MainMenu);
    EXPECT_FALSE(Layer().Playing());
    EXPECT_EQ(MonoLevelController::Current(), &Level(0));
    EXPECT_EQ(GetScene().System<RenderSettings>().Skybox(), Layer().levels[0].skybox.Get());
}

TEST_F(LayerDefaultTest, WinningAdvancesAndWrapsTheCycle) {
    StartGame([] { SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", 1); });
    EXPECT_EQ(Layer().CurLevelIndex(), 1);
    WinCurrentLevel();
    // Indexes count from 0 but reports count from 1, so winning index 1 is reported as level 2.
    EXPECT_EQ(analytics, (std::vector<std::string>{"level_complete 2"}));
    EXPECT_EQ(MonoUI::Default().CurState(), MonoUI::State::Win);
    Layer().Restart();
    EXPECT_EQ(analytics.back(), "level_started 3");
    EXPECT_EQ(Stored(), 2);
    EXPECT_TRUE(LevelActive(2));
    EXPECT_FALSE(LevelActive(1));
    EXPECT_EQ(MonoUI::Default().CurState(), MonoUI::State::MainMenu);
    // Three wins take the index from 2 through 3 and 4 and back to 0, because there are five
    // levels.
    for (int i = 2; i < 5; ++i) {
        WinCurrentLevel();
        Layer().Restart();
    }
    EXPECT_EQ(Layer().CurLevelIndex(), 0) << "after the last level the cycle starts again";
    EXPECT_EQ(analytics.back(), "level_started 1");
    EXPECT_EQ(Stored(), 0);
}

TEST_F(LayerDefaultTest, ARestartWithoutAWinKeepsTheLevelAndReportsIt) {
    StartGame();
    Layer().Restart();
    // The whole list is compared, so an additional "level_started" entry would fail here as well.
    EXPECT_EQ(analytics, (std::vector<std::string>{"level_restart 1"}));
    EXPECT_EQ(Layer().CurLevelIndex(), 0);
}

TEST_F(LayerDefaultTest, AStoredIndexOutsideTheListStartsOver) {
    // With five levels, 7 lies past the end and -2 before the start. The corrected index must also
    // be written back, or Stored would still return the bad value.
    for (int stored : {7, -2}) {
        app.Stop();
        StartGame([stored] { SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", stored); });
        EXPECT_EQ(Layer().CurLevelIndex(), 0) << stored;
        EXPECT_EQ(Stored(), 0);
    }
}

TEST_F(LayerDefaultTest, RestartRemovesRollingBallsAndResetsWhatWasActive) {
    StartGame();
    Layer().SetPlaying(true);
    Frames(10, 0.1);  // the spawner of level 1 launches balls
    std::vector<ActorBall*> balls;
    GetScene().FindObjectsOfType(balls);
    ASSERT_FALSE(balls.empty());
    DataGameMain::Default().SetScores(12);
    auto* receiver = MonoBallReceiver::Current();
    receiver->receivedBalls = 2;
    int speedEvents = 0;
    Layer().OnAnimationGlobalSpeedChanged += [&] { ++speedEvents; };
    Layer().SetAnimSpeedGlobal(0.5f);
    // Setting the speed may raise the event itself, so the counter is cleared to count only what
    // Restart raises.
    speedEvents = 0;

    Layer().Restart();
    balls.clear();
    // No frame runs between Restart and this search, so balls that merely began to shrink would
    // still be found.
    GetScene().FindObjectsOfType(balls);
    EXPECT_TRUE(balls.empty()) << "all removed in the same frame";
    EXPECT_EQ(receiver->receivedBalls, 0) << "the level that was active was reset";
    EXPECT_EQ(DataGameMain::Default().Scores(), 0);
    EXPECT_FALSE(Layer().Playing());
    EXPECT_FLOAT_EQ(Layer().AnimSpeedGlobal(), 1.0f);
    EXPECT_EQ(speedEvents, 1);
}

TEST_F(LayerDefaultTest, ALevelEnabledForTheFirstTimeIsNotReset) {
    StartGame();
    WinCurrentLevel();
    // Level 2 has never been enabled: mark its first receiver and check the restart leaves it alone.
    MonoBallReceiver* second = Level(1).Owner().GetComponentInChildren<MonoBallReceiver>(true);
    second->receivedBalls = 5;
    Layer().Restart();
    EXPECT_EQ(second->receivedBalls, 5);
}

}  // namespace
