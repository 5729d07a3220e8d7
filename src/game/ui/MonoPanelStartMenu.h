#pragma once
// The main menu's controller: its start button begins a run: the game layer starts playing, then the UI
// enters Play (so Play's entry actions already see the layer playing).
// The panel itself is opened and closed by the UI state controller.

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/ui/Button.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoPanelStartMenu : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoPanelStartMenu, Engine::CachedBehaviour)

    void HandleButtonStartClick();

    /// The controller's panel, for the scene's benefit.
    Engine::Handle<MonoPanel> panel;
    /// Required: set-up fails without it.
    Engine::Handle<Engine::Button> buttonStart;

  protected:
    /// Subscribes the handler to the button's click.
    void Setup() override;
};

}  // namespace Orrery::Source
