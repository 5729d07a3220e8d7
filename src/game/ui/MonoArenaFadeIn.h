#pragma once
// Fades the arena in at the start of every level, the one shown at launch included: when a level
// controller chooses its first section (or has chosen it before this is set up), `curtain` (a full-canvas
// image under the panels, in the colour of the level's sky) turns opaque and fades out over `duration`
// seconds with an ease-out, then hides itself. It only covers the picture; the level is live underneath from
// the first frame.

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/Image.h"

namespace Orrery::Source {

class MonoLevelController;

class MonoArenaFadeIn : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoArenaFadeIn, Engine::CachedBehaviour)

    Engine::Handle<Engine::Image> curtain;
    /// Seconds from opaque to clear.
    float duration = 0.6f;

    void Tick(float dt) override;
    /// Starts the fade (the level start does).
    void Begin();

  protected:
    void Setup() override;

  private:
    float left_ = 0.0f;
};

}  // namespace Orrery::Source
