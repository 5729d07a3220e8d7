/*
 * Combines the control's own flag, its enabled state and the canvas groups above into one answer,
 * worked out anew on each call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FieldTraits.h"
#include "engine/ui/CanvasGroup.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Selectable, "Orrery.Engine.Selectable") {
    type.Field("interactable", &Selectable::interactable_);
}

bool Selectable::IsInteractable() const noexcept {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::EffectOn(GetTransform()).interactable;
}

}  // namespace Orrery::Engine
