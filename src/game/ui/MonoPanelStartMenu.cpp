/*
 * Connects the start button to a handler that sets the game layer playing and then puts the UI
 * into Play. The button is checked at set-up, the layer and the UI controller at each click.
 */
#include "game/ui/MonoPanelStartMenu.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "game/core/LayerDefault.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoPanelStartMenu, "Orrery.Source.MonoPanelStartMenu") {
    type.Field("panel", &MonoPanelStartMenu::panel);
    type.Field("buttonStart", &MonoPanelStartMenu::buttonStart);
}

void MonoPanelStartMenu::Setup() {
    Button* button = buttonStart.Get();
    if (!button) throw EngineError(ToString() + ": buttonStart is not set");
    button->OnClick() += Action::Member<&MonoPanelStartMenu::HandleButtonStartClick>(this);
}

void MonoPanelStartMenu::HandleButtonStartClick() {
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) throw EngineError(ToString() + ": there is no game layer to start");
    // Both objects are looked up before either is changed, so a missing UI controller throws
    // without leaving the layer playing behind the menu.
    MonoUI* ui = MonoUI::DefaultOrNull();
    if (!ui) throw EngineError(ToString() + ": there is no UI state controller");
    layer->SetPlaying(true);
    ui->SetCurState(MonoUI::State::Play);
}

}  // namespace Orrery::Source
