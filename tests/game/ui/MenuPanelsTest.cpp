// The start, win and failed panels' buttons, tapped through the event system, driving the game layer's
// level cycle over two empty levels.

#include <gtest/gtest.h>

#include <string>

#include "common/PanelFixture.h"
#include "common/TempDirectory.h"
#include "engine/core/Errors.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/MonoLevelController.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/ui/MonoPanelFailed.h"
#include "game/ui/MonoPanelStartMenu.h"
#include "game/ui/MonoPanelWin.h"
#include "game/ui/MonoUI.h"

using namespace Orrery::Engine;
using Orrery::Source::MonoLevelController;
using Orrery::Source::MonoPanel;
using Orrery::Source::MonoPanelFailed;
using Orrery::Source::MonoPanelStartMenu;
using Orrery::Source::MonoPanelWin;
using Orrery::Source::MonoUI;
using UIState = MonoUI::State;

namespace {

class MenuPanelsTest : public Orrery::Testing::PanelFixture {
  protected:
    MenuPanelsTest() : ui(MakeUI()) {
        // The save directory is set before the save service is added and before the first start,
        // so both already work with the temporary one.
        SaveStore::SetSaveDirectory(saves.Path());
        GameLayer().Add<Orrery::Source::ProcessorSaveLoad>();
        for (const char* name : {"Level 1", "Level 2"}) {
            auto& ctrl = GetScene().CreateObject(name).AddComponent<MonoLevelController>();
            GameLayer().levels.push_back({nullptr, &ctrl});
        }
        GameLayer().Restart();  // the first start: level 1 and the main menu
    }

    /// A 200 × 100 button in the middle of `panel` (the middle of the screen).
    Button& ButtonOn(MonoPanel& panel) {
        RectTransform& rect = Node("Button", &panel.GetTransform());
        Place(rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        rect.Owner().AddComponent<Image>();
        return rect.Owner().AddComponent<Button>();
    }

    /// Enters `state` and lets its panel finish opening, then taps the middle of the screen.
    void TapIn(UIState state) {
        ui.SetCurState(state);
        Frames(40);
        // Press and release happen in separate frames at one point, so the event system handles
        // each in a frame of its own and both land on the same button.
        platform.PointerDown({540, 960});
        Frames(1);
        platform.PointerUp({540, 960});
        Frames(1);
    }

    // Constructed before the constructor's body runs, which needs its path for the save store.
    Orrery::Testing::TempDirectory saves;
    MonoUI& ui;
};

TEST_F(MenuPanelsTest, StartSetsPlayingBeforeTheUiEntersPlay) {
    MonoPanel& menu = *ui.panelMainMenu;
    auto& start = menu.Owner().AddComponent<MonoPanelStartMenu>();
    start.panel = &menu;
    start.buttonStart = &ButtonOn(menu);
    // The button has to be assigned before this call, because set-up throws when it is missing.
    start.Bind(GameLayer());
    bool playingWhenHudOpened = false;
    // The progress panel's show event fires while the UI is switching to Play. Recording the flag
    // at that moment proves the order; reading it after the tap would only show that both things
    // had happened.
    ui.panelProgress->OnPanelShow() += [&] { playingWhenHudOpened = GameLayer().Playing(); };
    ASSERT_FALSE(GameLayer().Playing());

    TapIn(UIState::MainMenu);
    EXPECT_TRUE(GameLayer().Playing());
    EXPECT_EQ(ui.CurState(), UIState::Play);
    EXPECT_TRUE(playingWhenHudOpened);
    EXPECT_EQ(menu.CurState(), MonoPanel::State::Closed);
}

TEST_F(MenuPanelsTest, ContinueAfterAWinAdvancesOneLevelAndWrapsAfterTheLast) {
    MonoPanel& win = *ui.panelLevelWin;
    auto& onWin = win.Owner().AddComponent<MonoPanelWin>();
    // Nothing here binds the controller by hand: showing the win panel for the first time does it,
    // which is why the button can still be assigned now.
    onWin.buttonCountinue = &ButtonOn(win);
    EXPECT_FALSE(onWin.IsBound()) << "set up when its hidden panel is first shown";
    // Two wins in a row: from index 0 the game goes on to 1, and from 1, the last of the two
    // levels, it returns to 0.
    for (int expected : {1, 0}) {
        GameLayer().SetPlaying(true);
        MonoLevelController::Current()->CompleteCurrentSection();  // a level without sections is won
        ASSERT_EQ(ui.CurState(), UIState::Win);
        // The win has already put the UI into this state; the call is needed for the frames in
        // which the panel opens, and for the tap.
        TapIn(UIState::Win);
        EXPECT_EQ(GameLayer().CurLevelIndex(), expected);
        EXPECT_EQ(ui.CurState(), UIState::MainMenu);
        EXPECT_FALSE(GameLayer().Playing());
    }
    EXPECT_TRUE(onWin.IsBound());
}

TEST_F(MenuPanelsTest, RestartAfterAFailureReplaysTheLevel) {
    MonoPanel& failed = *ui.panelLevelFailed;
    // Left unbound as well; the Failed state shows the panel, and that sets up the controller
    // before the tap arrives.
    failed.Owner().AddComponent<MonoPanelFailed>().buttonRestart = &ButtonOn(failed);
    GameLayer().SetPlaying(true);
    ui.SetCurState(UIState::Play);
    TapIn(UIState::Failed);
    // Going on as after a win would give index 1, so 0 shows that the same level is played again.
    EXPECT_EQ(GameLayer().CurLevelIndex(), 0);
    EXPECT_EQ(ui.CurState(), UIState::MainMenu);
    EXPECT_EQ(failed.CurState(), MonoPanel::State::Closed);
}

TEST_F(MenuPanelsTest, AMissingButtonFailsTheSetUp) {
    struct Case {
        const char* field;
        // A plain function pointer is enough because the lambdas capture nothing. They return the
        // common base class, so the loop can bind the three controller types in the same way.
        CachedBehaviour& (*add)(SceneObject&);
    };
    const Case cases[] = {
        {"buttonStart",
         [](SceneObject& o) -> CachedBehaviour& { return o.AddComponent<MonoPanelStartMenu>(); }},
        {"buttonCountinue",
         [](SceneObject& o) -> CachedBehaviour& { return o.AddComponent<MonoPanelWin>(); }},
        {"buttonRestart",
         [](SceneObject& o) -> CachedBehaviour& { return o.AddComponent<MonoPanelFailed>(); }},
    };
    for (const Case& c : cases) {
        SceneObject& holder = GetScene().CreateObject(c.field);
        CachedBehaviour& controller = c.add(holder);
        try {
            // No button was assigned, so set-up has to throw here and skip the next line.
            controller.Bind(GameLayer());
            // Records the failure without leaving the test, so the remaining controllers are still
            // tried.
            ADD_FAILURE() << c.field << ": no error";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
