/*
 * Checks how a level moves through its sections and what it does once the last one is completed.
 * Completing a section advances the index and switches cameras, spawner flags and the current
 * receiver together; past the last section the same call wins the level. The tests start the game
 * through the fixture, on a saved index where a level with three sections is needed, then call the
 * controller directly and read the state from the scene. Force field clamping is tested apart,
 * since it happens while a frame runs.
 */
#include "game/core/MonoLevelController.h"

#include <gtest/gtest.h>

#include "common/SpineFixture.h"
#include "engine/storage/SaveStore.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/MonoForceField.h"
#include "game/level/MonoSpawner.h"
#include "game/ui/MonoUI.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class LevelControllerTest : public Orrery::Testing::SpineFixture {
  protected:
    MonoLevelSection& Section(MonoLevelController& level, int i) {
        // `at` throws for a bad index, and a negative one becomes a huge unsigned value, so it
        // throws as well.
        return *level.sections.at(static_cast<std::size_t>(i));
    }
    bool CameraOn(MonoLevelController& level, int i) { return Section(level, i).vcam->Owner().ActiveSelf(); }
    MonoSpawner& Spawner(MonoLevelController& level, int i) {
        // Passing true includes inactive objects in the search.
        return *Section(level, i).Owner().GetComponentInChildren<MonoSpawner>(true);
    }
};

TEST_F(LevelControllerTest, SectionsSwitchCamerasFlagsAndReceivers) {
    StartGame([] { SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", 1); });
    MonoLevelController& level = Level(1);
    ASSERT_EQ(level.sections.size(), 3u);
    EXPECT_EQ(level.curSectionIndex, 0);
    EXPECT_TRUE(CameraOn(level, 0));
    EXPECT_FALSE(CameraOn(level, 1));
    Layer().SetPlaying(true);
    level.CompleteCurrentSection();
    EXPECT_EQ(level.curSectionIndex, 1);
    EXPECT_FALSE(CameraOn(level, 0));
    EXPECT_TRUE(CameraOn(level, 1));
    EXPECT_FALSE(Spawner(level, 0).SectionEnabled());
    EXPECT_TRUE(Spawner(level, 1).SectionEnabled());
    // A spawner has two separate flags: the section flag follows the current section, while the
    // spawn flag stays set once play has armed it.
    EXPECT_TRUE(Spawner(level, 0).SpawnEnabled()) << "moving on does not disarm an earlier spawner";
    EXPECT_EQ(MonoBallReceiver::Current(),
              Section(level, 1).Owner().GetComponentInChildren<MonoBallReceiver>());
    EXPECT_TRUE(Layer().Playing());
}

TEST_F(LevelControllerTest, TheLastSectionEndsTheLevelInOrder) {
    StartGame();
    Layer().SetPlaying(true);
    ActorBall& ball = SpawnBall({0, 0.25f, 0}, {1, 0, 0});
    std::vector<std::string> order;
    // The receiver is resettable: its game-end call comes before the flags change.
    struct Probe : IResettable {
        LayerDefault* layer;
        std::vector<std::string>* order;
        void ResetOnRestart() override {}
        // Records the layer's flags at the moment of the call, which is the only way to see the
        // order from outside.
        void ResetOnGameEnd() override {
            order->push_back(std::string("reset, playing ") + (layer->Playing() ? "true" : "false") +
                             ", won " + (layer->PlayerWon() ? "true" : "false"));
        }
    };
    // The behaviour base lets the probe be added as a component, and the IResettable base is what
    // makes the level call it.
    class ProbeBehaviour : public CachedBehaviour, public Probe {};
    auto& probe = Level(0).Owner().AddComponent<ProbeBehaviour>();
    // Both pointers must be set before the section completes, because ResetOnGameEnd dereferences
    // them.
    probe.layer = &Layer();
    probe.order = &order;
    Level(0).CompleteCurrentSection();  // one section: the first completion wins
    EXPECT_EQ(order, (std::vector<std::string>{"reset, playing true, won false"}));
    EXPECT_FALSE(Layer().Playing());
    EXPECT_TRUE(Layer().PlayerWon());
    EXPECT_TRUE(ball.Destroyed()) << "balls shrink away";
    EXPECT_EQ(MonoUI::Default().CurState(), MonoUI::State::Win);
    // Index 1 is one past the only section, so code that reads `sections` by this index must allow
    // for it once a level is won.
    EXPECT_EQ(Level(0).curSectionIndex, 1) << "the index stays at the number of sections";
    EXPECT_TRUE(CameraOn(Level(0), 0)) << "the last camera stays";
    EXPECT_EQ(analytics, (std::vector<std::string>{"level_complete 1"}));
}

TEST_F(LevelControllerTest, ForceFieldsAreClampedIntoThePlayFieldAfterTheFrame) {
    StartGame();
    MonoLevelController& level = Level(0);
    level.size = {4, 6};
    level.offset = {1, 0};
    MonoForceField& field = *level.forceFields.at(0);
    // With size {4, 6} around offset {1, 0}, x may run from -1 to 3 and z from -3 to 3. So 100
    // becomes 3 and -100 becomes -3, while the height of 2 is left alone.
    field.GetTransform().SetLocalPosition({100, 2, -100});
    Frames(1);
    EXPECT_EQ(field.GetTransform().LocalPosition(), Vec3(3, 2, -3));
    field.GetTransform().SetLocalPosition({1.5f, 0.25f, 0.5f});
    const auto version = field.GetTransform().LocalVersion();
    Frames(1);
    // Comparing versions also catches a write that stores the same position again.
    EXPECT_EQ(field.GetTransform().LocalVersion(), version) << "a field inside the rectangle is not written";
}

TEST_F(LevelControllerTest, AnIndexOutsideTheListSwitchesEverythingOff) {
    StartGame([] { SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", 1); });
    MonoLevelController& level = Level(1);
    MonoBallReceiver* before = MonoBallReceiver::Current();
    level.ChooseSection(7);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(CameraOn(level, i));
        EXPECT_FALSE(Spawner(level, i).SectionEnabled());
    }
    // No section was switched on to supply a new receiver, so the previous one stays current.
    EXPECT_EQ(MonoBallReceiver::Current(), before);
    // The index is stored as given and not clamped.
    EXPECT_EQ(level.curSectionIndex, 7);
}

}  // namespace
