#pragma once
// A push button: raises its click event when the pointer goes down and comes up on it (on the button's
// own graphics or on children that do not take clicks themselves) while the button is interactable.

#include "engine/core/Delegate.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace Orrery::Engine {

class Button : public Selectable, public IPointerClickHandler {
    ORRERY_TYPE(Button, Selectable)

    Button() = default;

    /// Raised on every accepted click; starts with one do-nothing handler.
    Event<>& OnClick() noexcept { return onClick_; }
    /// Raised on every accepted click of any button, after the button's own handlers (a click's sound).
    static Event<Button&>& OnAnyClick() noexcept;

    void OnPointerClick(const PointerEventData& data) override;

  private:
    Event<> onClick_;
};

}  // namespace Orrery::Engine
