/*
 * Connects the failed panel's restart button to the game layer: Setup subscribes the click
 * handler, and each click calls the layer's Restart.
 */
#include "game/ui/MonoPanelFailed.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "game/core/LayerDefault.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoPanelFailed, "Orrery.Source.MonoPanelFailed") {
    type.Field("panel", &MonoPanelFailed::panel);
    type.Field("buttonRestart", &MonoPanelFailed::buttonRestart);
}

void MonoPanelFailed::Setup() {
    Button* button = buttonRestart.Get();
    if (!button) throw EngineError(ToString() + ": buttonRestart is not set");
    button->OnClick() += Action::Member<&MonoPanelFailed::HandleButtonRestartClick>(this);
}

void MonoPanelFailed::HandleButtonRestartClick() {
    // Looked up on each click rather than in Setup, so set-up does not need the layer and a click
    // reaches the current default one.
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) throw EngineError(ToString() + ": there is no game layer to restart");
    layer->Restart();
}

}  // namespace Orrery::Source
