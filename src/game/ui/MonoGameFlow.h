#pragma once
// The player's controls around a run, on top of the UI states: pausing (the HUD's pause button, Escape,
// the Android Back key, P, or the window losing focus), resuming (the pause panel, the same keys,
// Space), restarting the level (the pause panel, R) and the level select (from the main menu and the
// pause panel), the settings (likewise) and the sound (M mutes and unmutes). The overlay panels open above
// whatever MonoUI shows; MonoUI's state stays as it was, and while the level select or the settings is
// open over the pause panel the HUD steps aside. On the menu, Space opens the level's intro card
// (MonoLevelIntro) and begins play from it, and the keys that pause close it.
//
// While paused the game clock stops (time scale 0: no physics steps, no spawns, no receiver decay, no
// scaled routines or tweens), every sound of play is held and the playfield takes no input; the pause
// panel animates on real time.

#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/Button.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoPlayerController;

class MonoGameFlow : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoGameFlow, Engine::CachedBehaviour)

    /// Which overlay panel is open.
    enum class Overlay : std::int32_t { None = 0, Pause = 1, Levels = 2, Settings = 3 };

    MonoGameFlow();
    /// The most recently created one (never cleared).
    static MonoGameFlow& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static MonoGameFlow* DefaultOrNull() noexcept { return _default.Get(); }

    void Tick(float dt) override;

    bool Paused() const noexcept { return paused; }
    Overlay CurOverlay() const noexcept { return overlay; }

    /// Pauses a run in play (UI state Play); does nothing otherwise or when already paused.
    void Pause();
    /// Closes the overlays and lets the game clock run again.
    void Resume();
    /// Replays the current level from its start (the game layer's Restart, reported as a restart) and
    /// goes straight back to play. Only during a run.
    void RestartLevel();
    /// Opens the level select above the main menu or the pause panel.
    void OpenLevels() { OpenOverlay(Overlay::Levels); }
    /// Closes the level select, back to the panel it was opened from.
    void CloseLevels() { CloseOverlay(); }
    /// Opens the settings above the main menu or the pause panel.
    void OpenSettings() { OpenOverlay(Overlay::Settings); }
    void CloseSettings() { CloseOverlay(); }
    /// Opens the level select or the settings (from the main menu or while paused).
    void OpenOverlay(Overlay which);
    /// Closes the level select or the settings, back to the pause panel when paused.
    void CloseOverlay();
    /// Plays level `levelIndex` (0-based) from its start when it is unlocked, through its intro card when
    /// the scene has one; false, with a warning in the log, for a locked level or one outside the list.
    bool ChooseLevel(int levelIndex);
    /// The window lost (false) or regained (true) focus: losing it pauses; regaining it keeps the pause.
    void HandleFocusChanged(bool focused);

    /// Raised after every pause (true) and resume (false).
    static Engine::Event<bool>& OnPauseChanged() noexcept;
    /// Raised after every change of the open overlay.
    static Engine::Event<Overlay>& OnOverlayChanged() noexcept;
    /// Raised with the level's 0-based index when ChooseLevel refuses it.
    static Engine::Event<int>& OnLevelRefused() noexcept;

    Engine::Handle<MonoPanel> panelPause;
    Engine::Handle<MonoPanel> panelLevels;
    Engine::Handle<MonoPanel> panelSettings;
    /// Disabled while paused, so that the playfield takes no input.
    Engine::Handle<MonoPlayerController> player;
    Engine::Handle<Engine::Button> buttonPause;
    Engine::Handle<Engine::Button> buttonResume;
    Engine::Handle<Engine::Button> buttonRestart;
    Engine::Handle<Engine::Button> buttonPauseLevels;
    Engine::Handle<Engine::Button> buttonMenuLevels;
    Engine::Handle<Engine::Button> buttonLevelsBack;
    Engine::Handle<Engine::Button> buttonPauseSettings;
    Engine::Handle<Engine::Button> buttonMenuSettings;
    Engine::Handle<Engine::Button> buttonSettingsBack;

  protected:
    /// Subscribes to the buttons that are set.
    void Setup() override;

  private:
    void SetOverlay(Overlay value);
    /// Opens or fades out an overlay panel; only an open one takes taps.
    void Show(const Engine::Handle<MonoPanel>& handle, const char* field, bool show);
    /// Opens or closes the panel of a level-select or settings overlay.
    void ShowOverlay(Overlay which, bool show);
    /// Hides the HUD (while paused, under the level select or the settings) or shows it again.
    void ShowHud(bool show);
    void HandleBack();
    void HandleSpace();
    void StartPlay();
    static MonoPanel& Panel(const Engine::Handle<MonoPanel>& handle, const char* field,
                            const MonoGameFlow& self);

    Overlay overlay = Overlay::None;
    bool paused = false;
    /// The HUD was hidden by ShowHud(false) and comes back with ShowHud(true).
    bool hudHidden = false;
    float resumeTimeScale = 1.0f;
    static inline Engine::Handle<MonoGameFlow> _default;
};

}  // namespace Orrery::Source

ORRERY_ENUM_NAMES(Orrery::Source::MonoGameFlow::Overlay, {"None", 0}, {"Pause", 1}, {"Levels", 2},
                  {"Settings", 3})
