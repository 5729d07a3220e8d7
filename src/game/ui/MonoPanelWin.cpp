/*
 * Turns a click on the continue button into a single Restart call on the game layer, which decides
 * what comes next.
 */
#include "game/ui/MonoPanelWin.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "game/core/LayerDefault.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoPanelWin, "Orrery.Source.MonoPanelWin") {
    type.Field("panel", &MonoPanelWin::panel);
    type.Field("buttonCountinue", &MonoPanelWin::buttonCountinue);
}

void MonoPanelWin::Setup() {
    Button* button = buttonCountinue.Get();
    if (!button) throw EngineError(ToString() + ": buttonCountinue is not set");
    button->OnClick() += Action::Member<&MonoPanelWin::HandleButtonCountinueClick>(this);
}

void MonoPanelWin::HandleButtonCountinueClick() {
    // Looked up on each click and not stored at set-up, so the layer needs to exist only by the
    // time the button is used.
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) throw EngineError(ToString() + ": there is no game layer to restart");
    layer->Restart();
}

}  // namespace Orrery::Source
