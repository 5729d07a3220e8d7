/*
 * Forwards clicks to onClick_, testing interactability as the click arrives, so a button disabled
 * mid-press raises nothing.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Button, "Orrery.Engine.Button") {}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    if (IsInteractable()) onClick_.Invoke();
}

}  // namespace Orrery::Engine
