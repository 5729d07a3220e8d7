#pragma once
// The HUD's side of a hint: while MonoHintGhost plays, `finger` (a pointing glyph in a canvas group)
// stands with its tip on the ghost field, translucent, and a little smaller while it presses.
//
//   {"type": "MonoHintFinger", "finger": "./Hint Finger#CanvasGroup", "opacity": 0.75}

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/CanvasGroup.h"

namespace Orrery::Source {

class MonoHintFinger : public Engine::CachedBehaviour, public Engine::ITickLate {
    ORRERY_TYPE(MonoHintFinger, Engine::CachedBehaviour)

    Engine::Handle<Engine::CanvasGroup> finger;
    /// Opacity of the finger when it is fully in.
    float opacity = 0.75f;
    /// Its size while it presses, against its size in the air.
    float pressedScale = 0.9f;

    void TickLate(float dt) override;
};

}  // namespace Orrery::Source
