#pragma once
// The failed panel's controller: its restart button restarts the game layer, which replays the current
// level and returns the UI to the main menu.
// The panel itself is opened and closed by the UI state controller.

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/ui/Button.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoPanelFailed : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoPanelFailed, Engine::CachedBehaviour)

    void HandleButtonRestartClick();

    /// The controller's panel, for the scene's benefit.
    Engine::Handle<MonoPanel> panel;
    /// Required: set-up fails without it.
    Engine::Handle<Engine::Button> buttonRestart;

  protected:
    /// Subscribes the handler to the button's click.
    void Setup() override;
};

}  // namespace Orrery::Source
