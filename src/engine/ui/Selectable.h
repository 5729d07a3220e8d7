#pragma once
// Base of the controls the player operates (buttons, sliders): an interactable flag that canvas groups
// above can override.

#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Selectable : public Behaviour {
    ORRERY_TYPE(Selectable, Behaviour)

    bool Interactable() const noexcept { return interactable_; }
    void SetInteractable(bool value) noexcept { interactable_ = value; }
    /// Interactable, enabled on an active object, and no enabled canvas group above switches it off.
    bool IsInteractable() const noexcept;

  protected:
    Selectable() = default;

  private:
    bool interactable_ = true;
};

}  // namespace Orrery::Engine
