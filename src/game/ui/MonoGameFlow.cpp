/*
 * Runs pausing, the panels over the game, and the starting, restarting and choosing of levels,
 * from both buttons and keys. `paused` and `overlay` are separate states, because the level select
 * and the settings open over a paused level or over the main menu, and closing them leads back to
 * the one they came from. Pause stops the clock, the sounds and the player's control together, and
 * Resume gives them back. RestartLevel and ChooseLevel resume first, so that a level does not
 * start on a stopped clock.
 */
#include "game/ui/MonoGameFlow.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelEntry.h"
#include "game/core/LevelProgress.h"
#include "game/level/MonoPlayerController.h"
#include "game/services/ProcessorDebug.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoPanelSettings.h"
#include "game/ui/MonoPanelStartMenu.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoGameFlow, "Orrery.Source.MonoGameFlow") {
    type.Field("panelPause", &MonoGameFlow::panelPause);
    type.Field("panelLevels", &MonoGameFlow::panelLevels);
    type.Field("player", &MonoGameFlow::player);
    type.Field("buttonPause", &MonoGameFlow::buttonPause);
    type.Field("buttonResume", &MonoGameFlow::buttonResume);
    type.Field("buttonRestart", &MonoGameFlow::buttonRestart);
    type.Field("buttonPauseLevels", &MonoGameFlow::buttonPauseLevels);
    type.Field("buttonMenuLevels", &MonoGameFlow::buttonMenuLevels);
    type.Field("buttonLevelsBack", &MonoGameFlow::buttonLevelsBack);
    type.Field("panelSettings", &MonoGameFlow::panelSettings);
    type.Field("buttonPauseSettings", &MonoGameFlow::buttonPauseSettings);
    type.Field("buttonMenuSettings", &MonoGameFlow::buttonMenuSettings);
    type.Field("buttonSettingsBack", &MonoGameFlow::buttonSettingsBack);
}

MonoGameFlow::MonoGameFlow() {
    // Registered on construction, so the instance can be found before its Setup has run.
    _default.Reset(this);
}

// The event is built on first use, so a listener can subscribe whatever the order in which things
// are set up.
Event<bool>& MonoGameFlow::OnPauseChanged() noexcept {
    static Event<bool> event;
    return event;
}

Event<MonoGameFlow::Overlay>& MonoGameFlow::OnOverlayChanged() noexcept {
    static Event<Overlay> event;
    return event;
}

Event<int>& MonoGameFlow::OnLevelRefused() noexcept {
    static Event<int> event;
    return event;
}

void MonoGameFlow::Show(const Handle<MonoPanel>& handle, const char* field, bool show) {
    MonoPanel& panel = Panel(handle, field, *this);
    // A closed overlay stays on screen, invisible, until its deferred deactivation (a second of game
    // time, which a pause stops); it must not catch the taps meant for what lies under it.
    if (CanvasGroup* group = panel.Owner().GetComponent<CanvasGroup>()) group->SetBlocksRaycasts(show);
    if (show)
        panel.OpenPanel();
    else
        panel.PanelFade(MonoPanel::FadeMode::Out);
}

MonoPanel& MonoGameFlow::Panel(const Handle<MonoPanel>& handle, const char* field, const MonoGameFlow& self) {
    MonoPanel* panel = handle.Get();
    if (!panel) throw EngineError(self.ToString() + ": " + field + " is not set");
    return *panel;
}

void MonoGameFlow::Setup() {
    const auto wire = [](const Handle<Button>& button, Action action) {
        // A button the scene leaves unset is skipped, whereas a panel that is unset throws once it
        // is needed.
        if (Button* b = button.Get()) b->OnClick() += std::move(action);
    };
    wire(buttonPause, Action::Member<&MonoGameFlow::Pause>(this));
    wire(buttonResume, Action::Member<&MonoGameFlow::Resume>(this));
    wire(buttonRestart, Action::Member<&MonoGameFlow::RestartLevel>(this));
    wire(buttonPauseLevels, Action::Member<&MonoGameFlow::OpenLevels>(this));
    wire(buttonMenuLevels, Action::Member<&MonoGameFlow::OpenLevels>(this));
    wire(buttonLevelsBack, Action::Member<&MonoGameFlow::CloseLevels>(this));
    wire(buttonPauseSettings, Action::Member<&MonoGameFlow::OpenSettings>(this));
    wire(buttonMenuSettings, Action::Member<&MonoGameFlow::OpenSettings>(this));
    wire(buttonSettingsBack, Action::Member<&MonoGameFlow::CloseSettings>(this));
}

void MonoGameFlow::Tick(float /*dt*/) {
    // The keys are joined in one condition, so two of them pressed in the same frame go back one
    // step, not two.
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back) || Input::GetKeyDown(Key::P) ||
        Input::GetKeyDown(Key::Backspace))
        HandleBack();
    if (Input::GetKeyDown(Key::Space)) HandleSpace();
    if (Input::GetKeyDown(Key::R)) RestartLevel();
    if (Input::GetKeyDown(Key::M)) MonoPanelSettings::ToggleMute();
}

// Undoes the topmost thing first. With the settings open over a paused level, the first press
// returns to the pause panel, the second resumes play and a third pauses again. In the main menu
// with nothing open, the last branch has no effect, as Pause acts in the Play state alone.
void MonoGameFlow::HandleBack() {
    MonoLevelIntro* intro = MonoLevelIntro::DefaultOrNull();
    if (intro && intro->Shown())
        intro->Close();
    else if (overlay == Overlay::Levels || overlay == Overlay::Settings)
        CloseOverlay();
    else if (paused)
        Resume();
    else
        Pause();
}

void MonoGameFlow::HandleSpace() {
    const MonoUI* ui = MonoUI::DefaultOrNull();
    // Tested first, so Space also resumes straight from a level select or settings opened over the
    // pause; Resume closes them.
    if (paused) {
        Resume();
    } else if (ui && ui->CurState() == MonoUI::State::MainMenu && overlay == Overlay::None) {
        // The intro takes the key when the scene has one; otherwise Space acts as the start menu's
        // button.
        if (MonoLevelIntro* intro = MonoLevelIntro::DefaultOrNull())
            intro->HandleSpace();
        else if (MonoPanelStartMenu* menu = GetScene().FindObjectOfType<MonoPanelStartMenu>())
            menu->HandleButtonStartClick();
    }
}

void MonoGameFlow::SetOverlay(Overlay value) {
    // Setting the same value again raises no event, so listeners hear of real changes.
    if (overlay == value) return;
    overlay = value;
    OnOverlayChanged().Invoke(value);
}

void MonoGameFlow::Pause() {
    const MonoUI* ui = MonoUI::DefaultOrNull();
    // A second pause must not reach the lines below: the clock is at 0 by then, so a level running
    // at 0.5 would have its saved scale replaced by 1.
    if (paused || !ui || ui->CurState() != MonoUI::State::Play) return;
    paused = true;
    // A clock already stopped by the platform (focus lost) resumes at normal speed.
    resumeTimeScale = Time::TimeScale() > 0.0f ? Time::TimeScale() : 1.0f;
    Time::SetTimeScale(0.0f);
    // The sounds of play are held; the panels' own sounds, made from now on, are heard.
    if (IAudioDevice* device = Audio::Active()) device->HoldPlaying();
    if (MonoPlayerController* p = player.Get()) p->SetEnabled(false);
    Show(panelPause, "panelPause", true);
    SetOverlay(Overlay::Pause);
    OnPauseChanged().Invoke(true);
}

void MonoGameFlow::ShowHud(bool show) {
    // The level select and the settings are cards as large as the screen allows; over the pause panel
    // the HUD steps aside for them rather than show through.
    if (show == !hudHidden) return;
    const MonoUI* ui = MonoUI::DefaultOrNull();
    MonoPanel* hud = ui ? ui->panelProgress.Get() : nullptr;
    // Remembers a hiding done here, not one done elsewhere. If the HUD was already inactive the
    // flag stays false, and the later ShowHud(true) returns early instead of turning on a HUD that
    // was meant to be off.
    hudHidden = !show && hud && hud->Owner().ActiveSelf();
    if (hud && (hudHidden || show)) hud->Owner().SetActive(show);
}

void MonoGameFlow::Resume() {
    // The panels are closed before SetOverlay, since `overlay` still tells which one is open.
    if (overlay == Overlay::Levels || overlay == Overlay::Settings) ShowOverlay(overlay, false);
    ShowHud(true);
    if (overlay == Overlay::Pause) Show(panelPause, "panelPause", false);
    SetOverlay(Overlay::None);
    // What comes before this also runs unpaused, as ChooseLevel needs for a level select opened
    // from the main menu. What follows undoes a Pause and needs one to have happened, or it would
    // set a time scale saved by an earlier pause.
    if (!paused) return;
    paused = false;
    Time::SetTimeScale(resumeTimeScale);
    if (IAudioDevice* device = Audio::Active()) device->ReleaseHeld();
    if (MonoPlayerController* p = player.Get()) p->SetEnabled(true);
    OnPauseChanged().Invoke(false);
}

void MonoGameFlow::StartPlay() {
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    MonoUI* ui = MonoUI::DefaultOrNull();
    // Both are checked before either is changed, so a failure does not leave the layer playing
    // under a UI in another state.
    if (!layer || !ui) throw EngineError(ToString() + ": the game layer and the UI controller are needed");
    layer->SetPlaying(true);
    ui->SetCurState(MonoUI::State::Play);
}

void MonoGameFlow::RestartLevel() {
    const MonoUI* ui = MonoUI::DefaultOrNull();
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!ui || !layer || ui->CurState() != MonoUI::State::Play) return;
    // Comes before the restart so that the new run has its clock, its player control and no panel
    // over it; when nothing is paused or open it changes nothing.
    Resume();
    layer->Restart();
    StartPlay();
}

void MonoGameFlow::ShowOverlay(Overlay which, bool show) {
    // Any value but Levels means the settings here, so callers first make sure that they pass one
    // of the two.
    if (which == Overlay::Levels)
        Show(panelLevels, "panelLevels", show);
    else
        Show(panelSettings, "panelSettings", show);
}

void MonoGameFlow::OpenOverlay(Overlay which) {
    if (which != Overlay::Levels && which != Overlay::Settings) return;
    if (overlay == which) return;
    const MonoUI* ui = MonoUI::DefaultOrNull();
    // From the main menu an overlay opens when no other is open. Under a pause one may replace
    // another: Settings asked for over Levels closes Levels first, while in the menu the same
    // request is ignored.
    const bool fromMenu = ui && ui->CurState() == MonoUI::State::MainMenu && overlay == Overlay::None;
    if (!fromMenu && !paused) return;
    if (overlay == Overlay::Pause) Show(panelPause, "panelPause", false);
    if (overlay == Overlay::Levels || overlay == Overlay::Settings) ShowOverlay(overlay, false);
    ShowOverlay(which, true);
    if (paused) ShowHud(false);
    SetOverlay(which);
}

void MonoGameFlow::CloseOverlay() {
    if (overlay != Overlay::Levels && overlay != Overlay::Settings) return;
    ShowOverlay(overlay, false);
    ShowHud(true);
    // `paused` tells where the overlay was opened from: a paused level gets its pause panel back,
    // the main menu gets no overlay.
    if (paused) {
        Show(panelPause, "panelPause", true);
        SetOverlay(Overlay::Pause);
    } else {
        SetOverlay(Overlay::None);
    }
}

bool MonoGameFlow::ChooseLevel(int levelIndex) {
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) throw EngineError(ToString() + ": there is no game layer");
    const int count = static_cast<int>(layer->levels.size());
    // The range is tested first, so IsUnlocked is asked about existing levels alone. A refusal
    // returns before Resume, which leaves the pause and the open level select as they were.
    if (levelIndex < 0 || levelIndex >= count || !LevelProgress::IsUnlocked(levelIndex)) {
        ProcessorDebug::LogWarning(this, "Level " + std::to_string(levelIndex + 1) + " is locked");
        OnLevelRefused().Invoke(levelIndex);
        return false;
    }
    Resume();
    LevelEntry::Choose(*layer, levelIndex);
    if (MonoLevelIntro* intro = MonoLevelIntro::DefaultOrNull())
        intro->Show();
    else
        StartPlay();
    // True means that the level was accepted, not that play has begun: with an intro in the scene,
    // Show takes the place of StartPlay.
    return true;
}

void MonoGameFlow::HandleFocusChanged(bool focused) {
    if (!focused) {
        // Does nothing outside play or when already paused, so the saved time scale survives. The
        // return of focus does not resume; the player has to.
        Pause();
    } else if (paused) {
        // The platform lets the clock go on when focus returns; the pause panel holds it. The sounds of
        // play stay held by the pause.
        Time::SetTimeScale(0.0f);
    }
}

}  // namespace Orrery::Source
