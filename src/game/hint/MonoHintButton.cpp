/*
 * Connects a button to the hint ghost. Setup hooks Tap to the click, and Tick copies the ghost's
 * availability to the button and its group.
 */
#include "game/hint/MonoHintButton.h"

#include "engine/core/FieldTraits.h"
#include "game/hint/MonoHintGhost.h"
#include "game/ui/MonoGameFlow.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoHintButton, "Orrery.Source.MonoHintButton") {
    type.Field("button", &MonoHintButton::button);
    type.Field("group", &MonoHintButton::group);
    type.Field("unavailableAlpha", &MonoHintButton::unavailableAlpha);
}

void MonoHintButton::CheckContent(ContentCheck& check) const {
    if (!button.Get()) check.FieldError("button", "the hint button needs its Button");
}

void MonoHintButton::Setup() {
    if (Button* b = button.Get()) b->OnClick() += Action::Member<&MonoHintButton::Tap>(this);
}

void MonoHintButton::Tap() {
    MonoHintGhost* ghost = MonoHintGhost::DefaultOrNull();
    // Asked again here, because the button's state dates from the last Tick.
    if (!ghost || !ghost->Available()) return;
    // Resuming comes before Play, since the ghost's Tick ends a hint whenever the UI is not in its
    // Play state.
    if (MonoGameFlow* flow = MonoGameFlow::DefaultOrNull(); flow && flow->Paused()) flow->Resume();
    ghost->Play();
}

void MonoHintButton::Tick(float /*dt*/) {
    MonoHintGhost* ghost = MonoHintGhost::DefaultOrNull();
    const bool available = ghost && ghost->Available();
    // Writes only on a change, so a steady state sets nothing each frame.
    if (Button* b = button.Get(); b && b->Interactable() != available) b->SetInteractable(available);
    if (CanvasGroup* g = group.Get()) {
        const float alpha = available ? 1.0f : unavailableAlpha;
        if (g->Alpha() != alpha) g->SetAlpha(alpha);
    }
}

}  // namespace Orrery::Source
