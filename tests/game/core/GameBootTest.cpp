// The shipped game started with saving off (a browser without storage, a second tab): the saved
// progress is read, the notice shows from the first frame, and nothing of the progress or the
// preferences is written, not even what a game writes at start, until saving is turned on.

#include "game/core/GameBoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PreferencesStore.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelEntry.h"
#include "game/core/LevelProgress.h"
#include "game/services/SaveGuard.h"
#include "game/ui/MonoSaveNotice.h"

namespace Orrery::Testing {
namespace {

namespace fs = std::filesystem;

class GameBootTest : public EngineFixture {
  protected:
    ~GameBootTest() override {
        app.Stop();
        Source::SaveGuard::Reset();
    }

    void Boot(const std::string& savingOff) {
        Source::GameBootOptions options{ORRERY_ASSETS_DIR, saves.Path(), "scenes/game.json"};
        options.savingOff = savingOff;
        Source::GameBoot::Start(app, options);
        Frames(2);
    }

    bool NoticeShown() {
        const Source::MonoSaveNotice* notice = GetScene().FindObjectOfType<Source::MonoSaveNotice>();
        return notice && notice->notice.Get() && notice->notice.Get()->ActiveInHierarchy();
    }

    TempDirectory saves;
};

TEST_F(GameBootTest, AFreshRunWithSavingOffWritesNothingUntilSavingIsOn) {
    Boot("this browser keeps no storage for the page");
    EXPECT_TRUE(Source::SaveGuard::SavingOff());
    EXPECT_TRUE(NoticeShown());
    Source::LevelProgress::RecordWin(0, 7.5f, 3);
    EXPECT_FALSE(fs::exists(saves.Path() / "saves.txt"));
    EXPECT_FALSE(fs::exists(Engine::PreferencesStore::FolderIn(saves.Path())));

    Source::SaveGuard::TurnSavingOn();
    Frames(1);
    EXPECT_FALSE(NoticeShown());
    Source::LevelProgress::RecordWin(0, 7.5f, 3);
    EXPECT_EQ(Source::LevelProgress::UnlockedCount(), 2);
    EXPECT_TRUE(fs::exists(saves.Path() / "saves.txt"));
}

TEST_F(GameBootTest, ARunWithSavingOffPlaysFromTheSavedProgress) {
    Boot("");
    Source::LevelProgress::RecordWin(0, 7.5f, 3);
    Source::LevelEntry::Choose(Source::LayerDefault::Default(), 1);  // saved as the level to play
    app.Stop();
    Source::SaveGuard::Reset();

    Boot("the game is open in another tab, which saves the progress");
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(Source::LayerDefault::Default().CurLevelIndex(), 1);
    EXPECT_EQ(Source::LevelProgress::UnlockedCount(), 2);
}

}  // namespace
}  // namespace Orrery::Testing
