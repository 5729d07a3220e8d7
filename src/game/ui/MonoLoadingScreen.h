#pragma once
// The loading screen: opens its panel when scene loading reports progress below 1, and fades it out
// `closeDelay` seconds of game time after a report of exactly 1. Every report is logged as a percentage.
// Set-up connects it to the framework's scene-loading progress, so it shows while a scene loads; keep
// it where it is set up at the start (next to its panel, or outside it), not inside a hidden panel.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/framework/CachedBehaviour.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoLoadingScreen : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoLoadingScreen, Engine::CachedBehaviour)

    MonoLoadingScreen();
    /// The most recently created loading screen (never cleared).
    static MonoLoadingScreen& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static MonoLoadingScreen* DefaultOrNull() noexcept { return _default.Get(); }

    /// One progress report, a fraction from 0 to 1 (exactly 1 when loading is complete). Below 1 opens
    /// the screen unless it is open; 1 starts one more close routine; either way the report is logged
    /// as "Scene Loading Progress: <percent>%", the percent rounded up.
    void HandleSceneLoading(float progress);
    /// Waits `delay` seconds of game time, then fades the panel out and marks the screen closed.
    Engine::Routine CloseWithDelay(float delay);

    bool LoadingScreenOpened() const noexcept { return loadingScreenOpened; }

    /// The loading screen's panel; required.
    Engine::Handle<MonoPanel> panel;
    /// Seconds between the last report and the fade-out.
    float closeDelay = 0.0f;

  protected:
    /// Subscribes to the framework's scene-loading progress.
    void Setup() override;
    void OnDestroy() override;

  private:
    MonoPanel& Panel() const;

    bool loadingScreenOpened = false;
    static inline Engine::Handle<MonoLoadingScreen> _default;
};

}  // namespace Orrery::Source
