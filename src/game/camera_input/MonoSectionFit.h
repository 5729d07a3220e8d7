#pragma once
// Fits the playfield to the screen. On a portrait screen every section's virtual camera gets at least
// the orthographic size at which the current level's rectangle, plus `margin` world units on each side,
// fits the screen's width; wider portrait screens keep the authored size (which leaves room above and
// below for the HUD and the menu). On a landscape screen, whose HUD and menu stand beside the arena, the
// size is the smallest that shows the rectangle with its margin whole, plus `landscapeMargin` view units
// above and below: the arena fills the screen's height. Recomputed whenever the screen's shape changes,
// so a resized window relayouts at once. The authored sizes are remembered, and restored in portrait.

#include <vector>

#include "engine/camera_rig/VirtualCamera.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class MonoLevelController;

class MonoSectionFit : public Engine::CachedBehaviour, public Engine::ITickLate {
    ORRERY_TYPE(MonoSectionFit, Engine::CachedBehaviour)

    /// World units kept beside the level's rectangle (its walls).
    float margin = 1.4f;
    /// View units kept above and below the rectangle on a landscape screen (the walls' height, the
    /// floor's edge).
    float landscapeMargin = 0.8f;

    void TickLate(float dt) override;

  private:
    struct Authored {
        Engine::Handle<Engine::VirtualCamera> camera;
        float size = 0.0f;
    };
    /// The authored size of `camera`, remembered the first time it is seen.
    float AuthoredSize(Engine::VirtualCamera& camera);
    /// The orthographic size at which `camera` shows the level's rectangle and margins whole on a screen
    /// of `aspect` (width / height).
    float WholeFit(const Engine::VirtualCamera& camera, const MonoLevelController& level, float aspect) const;

    std::vector<Authored> authored_;
    std::vector<Engine::VirtualCamera*> cameras_;
    int width_ = 0, height_ = 0;
    const void* level_ = nullptr;
};

}  // namespace Orrery::Source
