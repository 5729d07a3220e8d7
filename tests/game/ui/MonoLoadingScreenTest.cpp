/*
 * Feeds progress reports to the loading screen, directly through HandleSceneLoading or by way of
 * SceneLoading, and checks the log, the open flag and the panel. A report below one opens the
 * panel, while a report of one starts a wait of closeDelay that ends in a fade-out. The tests step
 * frames of 0.25 s against the half-second delay, and the show and hide counters tell a real fade
 * from an ignored one.
 */
#include "game/ui/MonoLoadingScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/PanelFixture.h"
#include "common/TempDirectory.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/framework/SceneLoading.h"

using namespace Orrery::Engine;
using Orrery::Source::MonoLoadingScreen;
using Orrery::Source::MonoPanel;

namespace {

/// A loading screen next to its hidden panel, closing half a second after loading completes.
class LoadingScreenTest : public Orrery::Testing::PanelFixture {
  protected:
    LoadingScreenTest() : panel(MakePanel("Loading")) {
        screen = &panel.Owner().AddComponent<MonoLoadingScreen>();
        screen->panel = &panel;
        screen->closeDelay = 0.5f;
        panel.OnPanelShow() += [this] { ++shows; };
        panel.OnPanelHide() += [this] { ++hides; };
        // The panel is set up first, so it is already closed and hidden when the screen is bound.
        panel.Bind(GameLayer());
        screen->Bind(GameLayer());
        hides = 0;  // the hide at set-up
    }
    static bool Logged(const std::string& percent) {
        // The line begins with the name of the object, as given to MakePanel. The search covers
        // the log held in memory, so an earlier report can match as well as the latest one.
        return Log::MemoryContains(
            "Loading (Orrery.Source.MonoLoadingScreen) ::: Scene Loading Progress: " + percent + "%");
    }

    MonoPanel& panel;
    MonoLoadingScreen* screen = nullptr;
    int shows = 0, hides = 0;
};

TEST_F(LoadingScreenTest, ReportsAreLoggedAsPercentagesRoundedUp) {
    EXPECT_EQ(MonoLoadingScreen::DefaultOrNull(), screen);
    // 0.123 is 12.3 %, which becomes 13; rounding to the nearest would give 12.
    const std::pair<float, const char*> cases[] = {{0.0f, "0"}, {0.123f, "13"}, {0.5f, "50"}, {1.0f, "100"}};
    for (auto [progress, percent] : cases) {
        screen->HandleSceneLoading(progress);
        EXPECT_TRUE(Logged(percent)) << progress;
    }
}

TEST_F(LoadingScreenTest, OpensBelowOneAndClosesADelayAfterOne) {
    SceneLoading::Report(0, 4);
    EXPECT_TRUE(Logged("0"));
    EXPECT_TRUE(screen->LoadingScreenOpened());
    EXPECT_EQ(panel.CurState(), MonoPanel::State::Opened);
    // One step of four is a progress of 0.25, logged as 25.
    SceneLoading::Report(1, 4);
    EXPECT_TRUE(Logged("25"));
    EXPECT_EQ(shows, 1) << "an open screen only logs";

    SceneLoading::Report(4, 4);
    // Half of the delay has passed after this frame, and the second frame completes it.
    Frames(1, 0.25);
    EXPECT_TRUE(screen->LoadingScreenOpened());
    Frames(1, 0.25);
    EXPECT_FALSE(screen->LoadingScreenOpened());
    EXPECT_EQ(panel.CurState(), MonoPanel::State::Closed);
    EXPECT_EQ(hides, 1);
}

TEST_F(LoadingScreenTest, AFirstReportOfOneOnlyStartsAClose) {
    screen->HandleSceneLoading(1.0f);
    EXPECT_FALSE(screen->LoadingScreenOpened());
    EXPECT_EQ(panel.CurState(), MonoPanel::State::Closed);
    // Three frames make 0.75 s, so the delayed fade-out has had its turn by the time the counters
    // are read.
    Frames(3, 0.25);
    EXPECT_EQ(shows + hides, 0) << "the closed panel ignores the fade-out";
}

TEST_F(LoadingScreenTest, AReportWhileAClosePendsDoesNotReopenAndTheCloseGoesAhead) {
    screen->HandleSceneLoading(0.5f);
    screen->HandleSceneLoading(1.0f);
    Frames(1, 0.25);
    // The close is 0.25 s into its delay here. The new report neither cancels nor restarts it, so
    // one more frame of 0.25 s is enough to close the panel.
    screen->HandleSceneLoading(0.2f);
    EXPECT_EQ(shows, 1);
    Frames(1, 0.25);
    EXPECT_EQ(panel.CurState(), MonoPanel::State::Closed);
    EXPECT_FALSE(screen->LoadingScreenOpened());
}

TEST_F(LoadingScreenTest, ShowsWhileASceneFileLoads) {
    Orrery::Testing::TempDirectory assets;
    AssetDatabase::SetRoot(assets.Path());
    std::filesystem::create_directories(assets.Path() / "scenes");
    std::ofstream(assets.Path() / "scenes" / "extra.json")
        << R"({"objects": [{"name": "Level 2"}, {"name": "Level 3"}]})";
    SceneLoader::LoadInto(GetScene(), "scenes/extra.json");
    // No frame has run since the call, so the opening and the 100 % report both took place inside
    // LoadInto.
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(Logged("100"));
    Frames(3, 0.25);
    EXPECT_EQ(panel.CurState(), MonoPanel::State::Closed);
    AssetDatabase::UnloadAll();
}

TEST_F(LoadingScreenTest, ADestroyedScreenStopsListening) {
    // The count is compared with its own earlier value, so other listeners on the event do not
    // matter.
    const std::size_t handlers = SceneLoading::OnProgress().HandlerCount();
    GetScene().Destroy(screen->Owner());
    Frames(1);
    EXPECT_EQ(SceneLoading::OnProgress().HandlerCount(), handlers - 1);
    SceneLoading::Report(0, 1);
    EXPECT_FALSE(Logged("0"));
}

}  // namespace
