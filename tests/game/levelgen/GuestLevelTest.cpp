// A generated level played beside the shipped ones: built into the running game, played by the layer
// as any level, its win kept by the level itself (never as the shipped levels' progress), and taken
// away again.

#include "game/levelgen/GuestLevel.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/Scene.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/core/MonoLevelController.h"
#include "game/levelgen/MonoGeneratedLevel.h"
#include "game/services/SaveGuard.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Source;

class GuestLevelTest : public EngineFixture {
  protected:
    // The game starts with a save directory of its own, so no earlier progress exists; that is
    // what makes the unlocked count of 1 below a fixed value. Two frames run before a test reaches
    // for the default layer.
    GuestLevelTest() {
        GameBoot::Start(app, {ORRERY_ASSETS_DIR, saves.Path(), "scenes/game.json"});
        Frames(2);
    }
    // The game stops while the save directory still exists, since members are destroyed after this
    // body. The guard's state is static and would otherwise carry over into the next test.
    ~GuestLevelTest() override {
        app.Stop();
        SaveGuard::Reset();
    }
    TempDirectory saves;
};

TEST_F(GuestLevelTest, IsPlayedAsALevelKeepsItsOwnWinAndGoesAgain) {
    LayerDefault& layer = LayerDefault::Default();
    const std::size_t shipped = layer.levels.size();
    const GeneratedLevel made = LevelGenerator::Generate(PieceLibrary::Load(), {26, 300, "Daily"});
    const int index = GuestLevel::Add(layer, made, "generated/daily.json");
    // The new level goes to the end of the list, so its index is the old size and the shipped
    // indices do not move.
    EXPECT_EQ(index, static_cast<int>(shipped));
    MonoGeneratedLevel* guest = GuestLevel::At(layer, index);
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(GuestLevel::At(layer, 0), nullptr) << "a shipped level is not generated";
    EXPECT_EQ(guest->solutionText, made.solutionText);
    // Starts below zero, so the check for a time above zero also proves that the callback ran.
    float won = -1.0f;
    guest->onWin = [&](float seconds, int) { won = seconds; };

    layer.ChooseLevel(index);
    MonoLevelController* level = MonoLevelController::Current();
    ASSERT_EQ(level, layer.levels[static_cast<std::size_t>(index)].levelCtrl.Get());
    EXPECT_TRUE(level->Owner().ActiveSelf());
    EXPECT_FALSE(layer.levels[0].levelCtrl->Owner().ActiveSelf());

    // Played and won (each section completed as its receiver would).
    layer.SetPlaying(true);
    MonoUI::Default().SetCurState(MonoUI::State::Play);
    Frames(30);
    // Completing a section moves the level on to the next, so one call per section reaches the
    // win.
    for (std::size_t k = 0; k < level->sections.size(); ++k)
        level->CompleteCurrentSection();
    Frames(2);
    EXPECT_GT(won, 0.0f) << "the level took its win";
    // A best time below zero stands for no recorded win.
    EXPECT_LT(LevelProgress::BestTime(index), 0.0f) << "not as the progress of a level " << index + 1;
    EXPECT_EQ(LevelProgress::UnlockedCount(), 1);

    GuestLevel::Remove(layer, index);
    EXPECT_EQ(layer.levels.size(), shipped);
    EXPECT_THROW(GuestLevel::Remove(layer, 0), Engine::EngineError) << "only generated levels go";
    // The list shrinks at once, but the object is looked up after one more frame.
    Frames(1);
    EXPECT_EQ(GetScene().Find("Levels/Daily"), nullptr);
}

TEST_F(GuestLevelTest, ALevelTextWithProblemsIsRefusedByItsNameAndAddsNothing) {
    LayerDefault& layer = LayerDefault::Default();
    const std::size_t shipped = layer.levels.size();
    GeneratedLevel broken;
    broken.levelText =
        R"({"name": "Broken", "components": [{"type": "MonoLevelController", "size": "big"}]})";
    broken.sky = "materials/sky_1.json";
    try {
        GuestLevel::Add(layer, broken, "generated/broken.json");
        FAIL() << "no error";
    } catch (const Engine::ContentError& e) {
        // The message joins the name given to Add with the path of the bad value: first component,
        // property size.
        EXPECT_NE(std::string(e.what()).find("generated/broken.json: /components/0/size"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(layer.levels.size(), shipped);
    EXPECT_EQ(GetScene().Find("Levels/Broken"), nullptr);
}

}  // namespace
}  // namespace Orrery::Testing
