/*
 * Drives the UI state controller through SetCurState and checks what each transition does to the
 * panels, the log and the state itself. The fixture turns panel show and hide events into text
 * that includes the controller's state at that moment, so one list proves both the order of the
 * actions and when the state changes. Tests of a later transition clear that list after their
 * set-up steps. Stepping frames lets a closing panel reach the point where its object is switched
 * off. The remaining tests cover raising an element on a canvas and the request to quit.
 */
#include "game/ui/MonoUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/PanelFixture.h"
#include "engine/app/Runtime.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

using namespace Orrery::Engine;
using Orrery::Source::MonoPanel;
using Orrery::Source::MonoUI;
using UIState = MonoUI::State;

namespace {

/// A controller over the five panels, each set up hidden; every show and hide is written to `events`
/// with the UI state in force at that moment.
class MonoUITest : public Orrery::Testing::PanelFixture {
  protected:
    // The watchers are attached after MakeUI has returned, so the hides done during set-up are not
    // recorded and events starts empty.
    MonoUITest() : ui(&MakeUI()) {
        Watch(*ui->panelMainMenu, "Main Menu");
        Watch(*ui->panelProgress, "Progress");
        Watch(*ui->panelJoystick, "Joystick");
        Watch(*ui->panelLevelWin, "Win");
        Watch(*ui->panelLevelFailed, "Failed");
    }

    // The name is captured by value because the handlers outlive this call. Current() runs when
    // the event fires, not here, which is how an entry such as "hide Main Menu in MainMenu" shows
    // that the old state was still in force.
    void Watch(MonoPanel& panel, const std::string& name) {
        panel.OnPanelShow() += [this, name] { events.push_back("show " + name + " in " + Current()); };
        panel.OnPanelHide() += [this, name] { events.push_back("hide " + name + " in " + Current()); };
    }
    std::string Current() const { return EnumName(ui->CurState()); }

    /// The controller's state lines in the log.
    static std::vector<std::string> StateLines() {
        // The log may hold other lines, so only state changes are kept. Their number equals the
        // number of completed transitions, since an ignored or failed request writes none.
        std::vector<std::string> lines;
        for (const LogEntry& e : Log::Memory())
            if (auto at = e.line.find("State changed to ["); at != std::string::npos) lines.push_back(e.line);
        return lines;
    }

    MonoUI* ui;
    std::vector<std::string> events;
};

TEST_F(MonoUITest, TransitionsRunTheExitActionsThenTheEntryActionsThenLog) {
    EXPECT_EQ(MonoUI::DefaultOrNull(), ui);
    ui->SetCurState(UIState::MainMenu);
    ui->SetCurState(UIState::Play);
    EXPECT_EQ(ui->CurState(), UIState::Play);
    // The last three entries all say MainMenu although Play was requested: the state is assigned
    // only after the exit and entry actions have run.
    const std::vector<std::string> expected = {
        "show Main Menu in None",
        "hide Main Menu in MainMenu",
        "show Progress in MainMenu",
        "show Joystick in MainMenu",
    };
    EXPECT_EQ(events, expected);
    const std::vector<std::string> lines = StateLines();
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" ::: UI (Orrery.Source.MonoUI) ::: State changed to [MainMenu]"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("State changed to [Play]"), std::string::npos) << lines[1];
}

TEST_F(MonoUITest, LeavingPlayFadesTheHudAndJoystickWhichDeactivateASecondLater) {
    ui->SetCurState(UIState::MainMenu);
    ui->SetCurState(UIState::Play);
    // Lets the panels opened by Play settle first, so that what happens after the next transition
    // comes from the closing alone.
    Frames(70);
    events.clear();
    ui->SetCurState(UIState::MainMenu);
    const std::vector<std::string> expected = {
        "hide Progress in Play",
        "hide Joystick in Play",
        "show Main Menu in Play",
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(ui->panelMainMenu->CurState(), MonoPanel::State::Opened);
    // Closing has two steps. The hide event has already fired, but the object stays active while
    // it fades, and only the later check finds it switched off.
    EXPECT_TRUE(ui->panelProgress->Owner().ActiveSelf());
    Frames(70);
    EXPECT_FALSE(ui->panelProgress->Owner().ActiveSelf());
    EXPECT_FALSE(ui->panelJoystick->Owner().ActiveSelf());
    EXPECT_TRUE(ui->panelMainMenu->Owner().ActiveSelf());
}

TEST_F(MonoUITest, WinAndFailedOpenTheirPanelsAndGiveWayToTheMenu) {
    // The second pass starts from the MainMenu state in which the first one ended, so both run
    // through Play without a new controller.
    for (UIState end : {UIState::Win, UIState::Failed}) {
        ui->SetCurState(UIState::Play);
        ui->SetCurState(end);
        MonoPanel& panel = *(end == UIState::Win ? ui->panelLevelWin : ui->panelLevelFailed);
        EXPECT_EQ(panel.CurState(), MonoPanel::State::Opened);
        // Checked without stepping a frame: a closing panel reports Closed at once, even though
        // its object is still active.
        EXPECT_EQ(ui->panelProgress->CurState(), MonoPanel::State::Closed);
        ui->SetCurState(UIState::MainMenu);
        EXPECT_EQ(panel.CurState(), MonoPanel::State::Closed);
        EXPECT_EQ(ui->panelMainMenu->CurState(), MonoPanel::State::Opened);
    }
}

TEST_F(MonoUITest, RequestsForTheCurrentStateOrAnUnknownOneDoNothing) {
    ui->SetCurState(UIState::MainMenu);
    events.clear();
    ui->SetCurState(UIState::MainMenu);
    // No state has this value, so the request must be dropped before any exit action runs. The
    // single log line expected below is the one from entering MainMenu.
    ui->SetCurState(static_cast<UIState>(7));
    EXPECT_EQ(ui->CurState(), UIState::MainMenu);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(StateLines().size(), 1u);
}

TEST_F(MonoUITest, AMissingPanelFailsTheRequestAndKeepsTheState) {
    ui->SetCurState(UIState::MainMenu);
    // Emptied only after the menu is open, so that the failure comes halfway through entering
    // Play: the menu is already hidden and the progress panel already shown when the joystick's
    // turn comes.
    ui->panelJoystick.Reset();
    events.clear();
    try {
        ui->SetCurState(UIState::Play);
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("panelJoystick"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ui->CurState(), UIState::MainMenu);
    const std::vector<std::string> ran = {"hide Main Menu in MainMenu", "show Progress in MainMenu"};
    EXPECT_EQ(events, ran) << "actions that ran are not undone";
    EXPECT_EQ(StateLines().size(), 1u);
}

TEST_F(MonoUITest, HighlightingGivesAnElementItsOwnCanvasAndTakesItAway) {
    RectTransform& button = Node("Button", &canvas->GetTransform());
    ui->SetHighlightUIElement(button.Owner(), true);
    Canvas* own = button.Owner().GetComponent<Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->OverrideSorting());
    EXPECT_EQ(own->SortingOrder(), 1);
    // The canvas must be its own sorting root. Otherwise order 1 would be stored on it, but the
    // element would still be drawn in its parent's order.
    EXPECT_EQ(&own->SortingCanvas(), own);
    EXPECT_EQ(own->EffectiveSortingOrder(), 1);

    ui->SetHighlightUIElement(button.Owner(), false);
    // The check waits one frame, which gives a deferred removal time to complete.
    Frames(1);
    EXPECT_EQ(button.Owner().GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(Canvas::Of(button), canvas) << "drawn in its parent canvas's order again";
}

TEST_F(MonoUITest, UnhighlightingKeepsACanvasTheElementHadBefore) {
    RectTransform& badge = Node("Badge", &canvas->GetTransform());
    Canvas& own = badge.Owner().AddComponent<Canvas>();
    // A value other than the highlight's 1, so that the test can tell a restored order from one
    // left as it was.
    own.SetSortingOrder(5);
    ui->SetHighlightUIElement(badge.Owner(), true);
    EXPECT_EQ(badge.Owner().GetComponent<Canvas>(), &own) << "raised through the canvas it had";
    EXPECT_TRUE(own.OverrideSorting());
    EXPECT_EQ(own.SortingOrder(), 1);

    ui->SetHighlightUIElement(badge.Owner(), false);
    Frames(1);
    EXPECT_EQ(badge.Owner().GetComponent<Canvas>(), &own) << "only a canvas the highlight added is removed";
    EXPECT_FALSE(own.OverrideSorting());
    EXPECT_EQ(own.SortingOrder(), 5);

    // By now the earlier highlight has been undone, so this call has nothing to restore. It must
    // not mistake the element's own canvas for one added by a highlight.
    ui->SetHighlightUIElement(badge.Owner(), false);
    Frames(1);
    EXPECT_EQ(badge.Owner().GetComponent<Canvas>(), &own) << "unhighlighting twice removes nothing";
}

TEST_F(MonoUITest, ExitGameAsksTheLoopToQuit) {
    // The quit flag is static and shared by the tests in this process. Clearing it first keeps an
    // old request from passing the check, and clearing it last keeps this request from reaching
    // another test.
    Runtime::ClearQuit();
    ui->ExitGame();
    EXPECT_TRUE(Runtime::QuitRequested());
    Runtime::ClearQuit();
}

}  // namespace
