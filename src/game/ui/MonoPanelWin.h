#pragma once
// The win panel's controller: its continue button restarts the game layer, which, the level being won,
// advances to the next level and returns the UI to the main menu.
// The panel itself is opened and closed by the UI state controller.

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/ui/Button.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoPanelWin : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoPanelWin, Engine::CachedBehaviour)

    void HandleButtonCountinueClick();

    /// The controller's panel, for the scene's benefit.
    Engine::Handle<MonoPanel> panel;
    /// Required: set-up fails without it.
    Engine::Handle<Engine::Button> buttonCountinue;

  protected:
    /// Subscribes the handler to the button's click.
    void Setup() override;
};

}  // namespace Orrery::Source
