#include "engine/ui/Button.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Button, "Orrery.Engine.Button") {}

Event<Button&>& Button::OnAnyClick() noexcept {
    static Event<Button&> event;
    return event;
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    if (!IsInteractable()) return;
    const Handle<Button> self(this);
    onClick_.Invoke();
    // A handler may have destroyed the button.
    if (Button* b = self.Get()) OnAnyClick().Invoke(*b);
}

}  // namespace Orrery::Engine
