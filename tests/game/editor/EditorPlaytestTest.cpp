// Test and Play of a level made in the editor: built into the running game through the loader's
// checks and played at once, its win its own; one tap back takes it away and the player is on their
// level again. A saved level the loader refuses names its file and place, and nothing is played.

#include "game/editor/EditorPlaytest.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/core/Errors.h"
#include "engine/scene/Scene.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/core/MonoLevelController.h"
#include "game/editor/EditorLevelFile.h"
#include "game/editor/MyLevels.h"
#include "game/levelgen/GuestLevel.h"
#include "game/levelgen/MonoGeneratedLevel.h"
#include "game/services/SaveGuard.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Source;

class EditorPlaytestTest : public EngineFixture {
  protected:
    EditorPlaytestTest() {
        GameBoot::Start(app, {ORRERY_ASSETS_DIR, saves.Path(), "scenes/game.json"});
        Frames(2);
    }
    ~EditorPlaytestTest() override {
        app.Stop();
        SaveGuard::Reset();
    }
    TempDirectory saves;
};

TEST_F(EditorPlaytestTest, PlaysAtOnceKeepsItsOwnWinAndGoesBackWithOneTap) {
    LayerDefault& layer = LayerDefault::Default();
    const std::size_t shipped = layer.levels.size();
    EditorLevel level = EditorLevel::Empty();
    ASSERT_GE(level.Place(0, PieceKind::Field, 2, 0), 0);
    ASSERT_TRUE(level.AddSection());
    const std::string text = EditorLevelFile::Text(level, PieceLibrary::Load(), "Mine");

    const EditorPlaytest test = EditorPlaytest::Start(layer, text, "", "editor/mine.json");
    EXPECT_EQ(test.home, 0);
    EXPECT_EQ(test.index, static_cast<int>(shipped));
    MonoLevelController* played = MonoLevelController::Current();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->Owner().Name(), "Mine");
    EXPECT_EQ(MonoUI::Default().CurState(), MonoUI::State::Play) << "played at once, no menu between";
    Frames(30);
    for (std::size_t k = 0; k < played->sections.size(); ++k)
        played->CompleteCurrentSection();
    Frames(2);
    EXPECT_LT(LevelProgress::BestTime(test.index), 0.0f) << "no progress of a level of the game's own";
    EXPECT_EQ(SaveGuard::Load<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, -1), 0);

    test.Back(layer);
    Frames(1);
    EXPECT_EQ(layer.levels.size(), shipped);
    EXPECT_EQ(layer.CurLevelIndex(), 0);
    EXPECT_EQ(GetScene().Find("Levels/Mine"), nullptr);
}

TEST_F(EditorPlaytestTest, ASavedLevelTheLoaderRefusesNamesItsFileAndPlaceAndPlaysNothing) {
    LayerDefault& layer = LayerDefault::Default();
    const std::size_t shipped = layer.levels.size();
    MyLevels mine(saves.Path(), PieceLibrary::Load());
    const int number = mine.Save(EditorLevel::Empty());
    // A spawner's pace that is no number: the editor keeps a piece's tuning as it is, the loader refuses it.
    std::string text = mine.Text(number);
    const std::string pace = "\"spawnPeriod\": 1.5";
    ASSERT_NE(text.find(pace), std::string::npos);
    text.replace(text.find(pace), pace.size(), "\"spawnPeriod\": \"fast\"");
    try {
        EditorPlaytest::Start(layer, text, "", MyLevels::FileOf(number));
        FAIL() << "no error";
    } catch (const Engine::ContentError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("my-levels/1.json: /children/0/children/"), std::string::npos) << message;
        EXPECT_NE(message.find("spawnPeriod"), std::string::npos) << message;
    }
    EXPECT_EQ(layer.levels.size(), shipped);
    EXPECT_EQ(layer.CurLevelIndex(), 0);
}

}  // namespace
}  // namespace Orrery::Testing
