#pragma once
// The HUD's offer of a hint: `view` (a "Show me" button) shows once `after` seconds of play have gone by
// in a section without progress, that is without a ball counted by its receiver, when the section has a
// hint (MonoHintGhost). It goes with the next ball counted, a new section, a restart, or the hint
// itself, and the wait starts again. Game seconds: a paused game waits no longer. One per game scene.
//
//   {"type": "MonoHintOffer", "view": "/Canvas/Progress/ButtonShowMe", "after": 30}

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/scene/SceneObject.h"
#include "game/core/IResettable.h"

namespace Orrery::Source {

class MonoLevelController;

class MonoHintOffer : public Engine::CachedBehaviour, public Engine::ITick, public IResettable {
    ORRERY_TYPE(MonoHintOffer, Engine::CachedBehaviour)

    Engine::Handle<Engine::SceneObject> view;
    /// Seconds of play without progress before the offer shows.
    float after = 30.0f;

    /// Seconds of play since the section's last progress.
    float QuietSeconds() const noexcept { return quiet_; }
    /// The offer is up.
    bool Offered() const noexcept { return offered_; }

    void Tick(float dt) override;
    void ResetOnRestart() override { quiet_ = 0.0f; }
    void ResetOnGameEnd() override { quiet_ = 0.0f; }

  private:
    void Show(bool show);

    Engine::Handle<MonoLevelController> level_;
    int section_ = -1;
    int counted_ = 0;
    float quiet_ = 0.0f;
    bool offered_ = false;
};

}  // namespace Orrery::Source
