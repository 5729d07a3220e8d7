#pragma once
// A button that plays the hint (MonoHintGhost::Play). Tapped on the pause panel it first resumes the
// game, so that the ghost plays over the running level; on the HUD it plays at once. While the active
// section has no hint the button takes no taps and its canvas group shows it faded.
//
//   {"type": "MonoHintButton", "button": ".#Button", "group": ".#CanvasGroup"}

#include "engine/content/ContentCheck.h"
#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace Orrery::Source {

class MonoHintButton : public Engine::CachedBehaviour, public Engine::ITick, public Engine::IContentCheck {
    ORRERY_TYPE(MonoHintButton, Engine::CachedBehaviour)

    Engine::Handle<Engine::Button> button;
    /// Optional: faded to `unavailableAlpha` while there is no hint.
    Engine::Handle<Engine::CanvasGroup> group;
    float unavailableAlpha = 0.45f;

    /// Resumes a paused game and plays the hint.
    void Tap();
    /// Follows whether a hint is available.
    void Tick(float dt) override;
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;
};

}  // namespace Orrery::Source
