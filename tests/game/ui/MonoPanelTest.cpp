/*
 * Opens, closes, blocks and binds panels, then checks what each fade does to the state, the list
 * of shown panels, the events, the sounds, the animation and the object's activity. A fade that
 * changes the state also schedules a deferred check, which deactivates the object about a second
 * later if the panel is closed by then. Blockers hold an opening back until a frame finds none
 * left. Binding performs the first fade, unless the panel has already had one. The shown list is
 * static and shared between panels.
 */
#include "game/ui/MonoPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/PanelFixture.h"
#include "engine/core/Errors.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/scene/SceneObject.h"

using namespace Orrery::Engine;
using Orrery::Source::MonoPanel;
using Orrery::Source::ProcessorSoundPool;
using State = MonoPanel::State;
using FadeMode = MonoPanel::FadeMode;

namespace {

// Looks for the panel by address, so panels with equal names are not confused.
bool Shown(const MonoPanel& panel) {
    const auto& list = MonoPanel::CurShowedPanels();
    return std::any_of(list.begin(), list.end(),
                       [&](const Handle<MonoPanel>& h) { return h.Get() == &panel; });
}

/// Counts its set-ups, to see when a panel binds its subtree.
class SetupProbe : public CachedBehaviour {
  public:
    int setups = 0;

  protected:
    void Setup() override { ++setups; }
};

class MonoPanelTest : public Orrery::Testing::PanelFixture {
  protected:
    /// A panel with sounds on, bound to nothing, and counters on its two events.
    MonoPanel& Counted(std::string name) {
        MonoPanel& panel = MakePanel(std::move(name));
        panel.playShowHideAudio = true;
        // Panels made here share the two counters, so a test with several of them has to compare
        // differences instead of totals.
        panel.OnPanelShow() += [this] { ++shows; };
        panel.OnPanelHide() += [this] { ++hides; };
        return panel;
    }
    /// A panel opened long enough for its opening's check to have run, closed, and opened again two
    /// frames (half a second) later.
    MonoPanel& ReopenedHalfASecondAfterClosing() {
        MonoPanel& panel = MakePanel("Menu");
        panel.OpenPanel();
        // 1.25 s in all, which outlasts the opening's one-second check. What is pending afterwards
        // comes from the close and the second opening alone.
        Frames(5, 0.25);
        panel.ClosePanel();
        Frames(2, 0.25);
        panel.OpenPanel();
        return panel;
    }
    int shows = 0, hides = 0;
};

TEST_F(MonoPanelTest, FadesFollowTheStateTable) {
    struct Case {
        State from;
        FadeMode mode;
        State to;
        bool changes;    // state, list, event, deferred check and animation
        bool withSound;  // the default show or hide sound plays
    };
    // The rows cover each pairing of the three states with the two modes. A first fade, from None,
    // changes everything but makes no sound, and a fade towards the state the panel already has
    // does nothing.
    const Case cases[] = {
        {State::None, FadeMode::In, State::Opened, true, false},
        {State::None, FadeMode::Out, State::Closed, true, false},
        {State::Opened, FadeMode::In, State::Opened, false, false},
        {State::Opened, FadeMode::Out, State::Closed, true, true},
        {State::Closed, FadeMode::In, State::Opened, true, true},
        {State::Closed, FadeMode::Out, State::Closed, false, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(index));
        MonoPanel& panel = Counted("Panel " + std::to_string(index++));
        // The starting state is itself reached by a first fade, which is silent; for None the
        // panel is left untouched.
        if (c.from != State::None) panel.PanelFade(c.from == State::Opened ? FadeMode::In : FadeMode::Out);
        Frames(30);  // earlier sounds end, earlier deferred checks run
        ASSERT_EQ(panel.CurState(), c.from);
        // The counters and the deferred queue carry over from one case to the next, so the checks
        // below use the change since this point.
        const int showsBefore = shows, hidesBefore = hides;
        const std::size_t deferredBefore = DeferredCount();
        const std::string animationBefore = panel.animator->CurrentStateName();

        panel.PanelFade(c.mode);

        EXPECT_EQ(panel.CurState(), c.to);
        EXPECT_EQ(Shown(panel), c.to == State::Opened);
        const bool in = c.mode == FadeMode::In;
        EXPECT_EQ(shows - showsBefore, c.changes && in ? 1 : 0);
        EXPECT_EQ(hides - hidesBefore, c.changes && !in ? 1 : 0);
        // No frame runs between the two counts, so the difference is exactly what this one fade
        // scheduled.
        EXPECT_EQ(DeferredCount() - deferredBefore, c.changes ? 1u : 0u);
        EXPECT_EQ(panel.animator->CurrentStateName(),
                  c.changes ? (in ? "Panel In" : "Panel Out") : animationBefore);
        EXPECT_EQ(Playing(showClip.get()), c.withSound && in ? 1 : 0);
        EXPECT_EQ(Playing(hideClip.get()), c.withSound && !in ? 1 : 0);
        panel.Owner().SetActive(false);
    }
}

TEST_F(MonoPanelTest, OpeningMovesThePanelAboveItsSiblingsAndAnimates) {
    MonoPanel& first = MakePanel("First");
    MakePanel("Second");
    // The first of two siblings starts at index 0, and being moved to the end gives it index 1.
    first.OpenPanel();
    EXPECT_EQ(first.GetTransform().SiblingIndex(), 1);
    // A quarter of a second is half of the clip, which therefore lasts 0.5 s.
    Frames(1, 0.25);
    EXPECT_NEAR(first.GetTransform().LocalScale().x, 0.5f, 1e-5f) << "halfway through \"Panel In\"";
}

TEST_F(MonoPanelTest, CustomSoundsPlayGloballyAndDefaultSoundsAtGameLevel) {
    auto own = Clip("own.wav");
    MonoPanel& custom = Counted("Custom");
    custom.customAudioOnShow = true;
    custom.audioOnShow.clip = own.get();
    // Uses up the silent first fade, so that the opening on the next line is one that plays its
    // sound.
    custom.PanelFade(FadeMode::Out);
    custom.OpenPanel();
    EXPECT_TRUE(custom.ShowAudioOnShow());
    EXPECT_FALSE(custom.ShowAudioOnHide());
    ASSERT_EQ(Playing(own.get()), 1);
    EXPECT_EQ(custom.audioOnShow.clipSource->Clip(), own.get());
    // The pool's entries are in the order of playing: the custom show sound is entry 0, and the
    // default hide sound below becomes entry 1.
    const auto& pool = ProcessorSoundPool::Default().SoundPool();
    EXPECT_EQ(pool[0].poolLevel, ProcessorSoundPool::PoolLevel::Global);

    custom.PanelFade(FadeMode::Out);  // no custom hide sound: the game data's, at game level
    ASSERT_EQ(Playing(hideClip.get()), 1);
    EXPECT_EQ(data.audioOnPanelHide.clipSource.Get(), pool[1].audioSource.Get());
    EXPECT_EQ(pool[1].poolLevel, ProcessorSoundPool::PoolLevel::GameLevel);
}

TEST_F(MonoPanelTest, ACustomSoundWithoutAClipFailsBeforeAnyChange) {
    MonoPanel& panel = Counted("Broken");
    panel.customAudioOnHide = true;
    panel.OpenPanel();
    try {
        panel.PanelFade(FadeMode::Out);
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("audioOnHide"), std::string::npos) << e.what();
    }
    // The clip is checked before anything else is done, so the failed fade leaves the panel open,
    // still listed and without a hide event.
    EXPECT_EQ(panel.CurState(), State::Opened);
    EXPECT_TRUE(Shown(panel));
    EXPECT_EQ(hides, 0);
}

TEST_F(MonoPanelTest, WithoutAnAnimatorTheFadeFailsAfterEveryChange) {
    MonoPanel& panel = Counted("No Animator");
    // The animation is the last step of a fade. Without an animator the error comes when the
    // state, the list, the event and the deferred check have already been dealt with, and none of
    // that is undone.
    panel.animator.Reset();
    const std::size_t deferredBefore = DeferredCount();
    EXPECT_THROW(panel.OpenPanel(), EngineError);
    EXPECT_EQ(panel.CurState(), State::Opened);
    EXPECT_TRUE(Shown(panel));
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(DeferredCount(), deferredBefore + 1);
}

TEST_F(MonoPanelTest, ABlockedPanelOpensOnTheFirstFrameAfterItsLastBlockerGoes) {
    MonoPanel& panel = Counted("Blocked");
    // Takes the panel out of None, so that the later opening is not a silent first fade; the last
    // check of this test expects its sound.
    panel.PanelFade(FadeMode::Out);
    panel.Owner().SetActive(false);
    // Only the addresses are used, as the keys of two blockers. Equal values do no harm, since two
    // objects still have two addresses.
    const int tutorial = 0, popup = 0;
    panel.SetBlock(&tutorial, true);
    panel.SetBlock(&tutorial, true);  // registered once
    panel.SetBlock(&popup, true);
    panel.SetBlock(&shows, false);  // never registered: nothing happens

    panel.OpenPanel();
    EXPECT_TRUE(panel.Owner().ActiveSelf()) << "the object is activated at once";
    EXPECT_EQ(panel.CurState(), State::Closed);
    Frames(3);
    EXPECT_EQ(panel.CurState(), State::Closed);
    // This single removal has to undo both registrations above; a blocker counted twice would keep
    // the panel closed to the end.
    panel.SetBlock(&tutorial, false);
    Frames(2);
    EXPECT_EQ(panel.CurState(), State::Closed) << "one blocker is left";
    panel.SetBlock(&popup, false);
    EXPECT_EQ(panel.CurState(), State::Closed) << "the routine looks once per frame";
    Frames(1);
    EXPECT_EQ(panel.CurState(), State::Opened);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Playing(showClip.get()), 1);
}

TEST_F(MonoPanelTest, AClosedPanelDeactivatesOnceItHasStayedClosedForASecond) {
    MonoPanel& panel = MakePanel("Menu");
    panel.OpenPanel();
    Frames(5, 0.25);
    panel.ClosePanel();
    Frames(4, 0.25);  // the deferred check counts 1 s over these four frames
    EXPECT_TRUE(panel.Owner().ActiveSelf());
    // The second was used up by the fourth frame, and the check acts in the fifth.
    Frames(1, 0.25);
    EXPECT_FALSE(panel.Owner().ActiveSelf());
    EXPECT_EQ(panel.CurState(), State::Closed);
}

TEST_F(MonoPanelTest, ClosedAndReopenedWithinASecondStaysActive) {
    MonoPanel& panel = ReopenedHalfASecondAfterClosing();
    // Three seconds cover the check left by the close as well as the one from the second opening;
    // both find the panel open and leave it active.
    Frames(12, 0.25);
    EXPECT_TRUE(panel.Owner().ActiveSelf());
    EXPECT_EQ(panel.CurState(), State::Opened);
}

TEST_F(MonoPanelTest, ClosedReopenedAndClosedAgainDeactivatesASecondAfterTheFirstClose) {
    MonoPanel& panel = ReopenedHalfASecondAfterClosing();
    Frames(1, 0.25);
    // Three frames have passed since the first close, two of them in the helper. The next frame
    // completes its second, and the one after runs its check, although this second close is then
    // only 0.5 s old.
    panel.TogglePanel(false);
    Frames(1, 0.25);
    EXPECT_TRUE(panel.Owner().ActiveSelf());
    Frames(1, 0.25);
    EXPECT_FALSE(panel.Owner().ActiveSelf()) << "the first close's check finds the panel closed";
    EXPECT_EQ(panel.animator->CurrentStateName(), "Panel Out");
    EXPECT_GT(panel.GetTransform().LocalScale().x, 0.0f) << "the second \"Panel Out\" had not finished";
}

TEST_F(MonoPanelTest, UpperShadedIsTheMostRecentlyOpenedShadingPanel) {
    MonoPanel& dim = MakePanel("Dim");
    MonoPanel& plain = MakePanel("Plain");
    MonoPanel& popup = MakePanel("Popup");
    // Only these two count as shading; the third panel is opened first and must not be reported.
    dim.fading = popup.fading = true;
    plain.OpenPanel();
    EXPECT_EQ(MonoPanel::UpperShaded(), nullptr);
    MonoPanel::PanelList group;
    // The group opens its panels in list order, which makes the popup the most recent one.
    group.list = {&dim, &popup};
    group.OpenPanels();
    EXPECT_EQ(MonoPanel::UpperShaded(), &popup);
    // Closing the upper panel hands the role back to the shading panel that was opened before it
    // and is still open.
    popup.ClosePanel();
    EXPECT_EQ(MonoPanel::UpperShaded(), &dim);
    group.ClosePanels();
    EXPECT_EQ(MonoPanel::UpperShaded(), nullptr);
    EXPECT_EQ(MonoPanel::CurShowedPanels().size(), 1u);
    // The panel is destroyed while still open, so it has to leave the list without a fade-out.
    GetScene().Destroy(plain.Owner());
    Frames(1);
    EXPECT_TRUE(MonoPanel::CurShowedPanels().empty()) << "a destroyed panel is no longer shown";
}

TEST_F(MonoPanelTest, SetUpCentresThePanelAndHidesOrOpensIt) {
    struct Case {
        bool hideOnStart;
        bool saveInitialPosition;
        State state;
        bool active;
        Vec2 anchored;
    };
    // Set-up moves a panel from (100, 50) to (0, 0) unless saveInitialPosition is set, and
    // hideOnStart chooses between closing and opening it.
    const Case cases[] = {
        {true, false, State::Closed, false, {0, 0}},
        {false, false, State::Opened, true, {0, 0}},
        {false, true, State::Opened, true, {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hideOnStart) + std::to_string(c.saveInitialPosition));
        MonoPanel& panel = Counted("Panel");
        panel.hideOnStart = c.hideOnStart;
        panel.saveInitialPosition = c.saveInitialPosition;
        // This cast is not checked at run time, so it relies on MakePanel giving the panel a
        // RectTransform.
        auto& rect = static_cast<RectTransform&>(panel.GetTransform());
        rect.SetAnchoredPosition({100, 50});
        panel.Bind(GameLayer());
        EXPECT_EQ(panel.CurState(), c.state);
        // A panel hidden at set-up is inactive as soon as Bind returns, with no wait for the
        // deferred check.
        EXPECT_EQ(panel.Owner().ActiveSelf(), c.active);
        EXPECT_EQ(rect.AnchoredPosition(), c.anchored);
        EXPECT_EQ(panel.animator->CurrentStateName(), c.hideOnStart ? "Panel Out" : "Panel In");
        EXPECT_EQ(Playing(showClip.get()) + Playing(hideClip.get()), 0) << "the first fade is silent";
        GetScene().Destroy(panel.Owner());
        Frames(1);
    }
}

TEST_F(MonoPanelTest, APanelOpenedOrClosedBeforeItsSetUpKeepsThatState) {
    MonoPanel& opened = MakePanel("Opened Early");
    // In both panels hideOnStart contradicts the fade made before Bind, so a set-up that ignored
    // that fade would reverse the state.
    opened.hideOnStart = true;
    opened.OpenPanel();
    MonoPanel& closed = MakePanel("Closed Early");
    closed.hideOnStart = false;
    closed.PanelFade(FadeMode::Out);
    opened.Bind(GameLayer());
    closed.Bind(GameLayer());
    EXPECT_EQ(opened.CurState(), State::Opened);
    EXPECT_TRUE(opened.Owner().ActiveSelf());
    EXPECT_EQ(closed.CurState(), State::Closed);
    EXPECT_TRUE(closed.Owner().ActiveSelf()) << "until its deferred check";
    // 70 frames of the default length last a little over a second, long enough for the check left
    // by the early close.
    Frames(70);
    EXPECT_FALSE(closed.Owner().ActiveSelf());
}

TEST_F(MonoPanelTest, ShowingAHiddenPanelSetsUpTheBehavioursInside) {
    MonoPanel& panel = MakePanel("Shop");
    SceneObject& content = GetScene().CreateObject("Content", &panel.GetTransform());
    auto& probe = content.AddComponent<SetupProbe>();
    panel.Bind(GameLayer());
    ASSERT_FALSE(panel.Owner().ActiveSelf());
    EXPECT_FALSE(probe.IsBound());
    // Binding the hidden panel left the probe unbound. Opening activates the object and binds the
    // behaviours below it to the panel's own layer.
    panel.OpenPanel();
    EXPECT_TRUE(probe.IsBound());
    EXPECT_EQ(probe.GetLayer(), &GameLayer());
    panel.ClosePanel();
    // Gives the closed panel time to be deactivated, so that the next opening has to activate it
    // and go through its subtree once more.
    Frames(70);
    panel.OpenPanel();
    EXPECT_EQ(probe.setups, 1) << "binding again sets up nothing";
}

}  // namespace
