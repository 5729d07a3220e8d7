#pragma once
// Keeps the whole width of the playfield on screen on narrow phones: every section's virtual camera
// gets at least the orthographic size at which the current level's rectangle, plus `margin` world units
// on each side, fits the screen's width; wider screens keep the authored size. Recomputed whenever the
// screen's shape changes, so a resized window relayouts at once. The authored sizes are remembered and
// never lowered.

#include <vector>

#include "engine/camera_rig/VirtualCamera.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class MonoSectionFit : public Engine::CachedBehaviour, public Engine::ITickLate {
    ORRERY_TYPE(MonoSectionFit, Engine::CachedBehaviour)

    /// World units kept beside the level's rectangle (its walls).
    float margin = 1.4f;

    void TickLate(float dt) override;

  private:
    struct Authored {
        Engine::Handle<Engine::VirtualCamera> camera;
        float size = 0.0f;
    };
    /// The authored size of `camera`, remembered the first time it is seen.
    float AuthoredSize(Engine::VirtualCamera& camera);

    std::vector<Authored> authored_;
    std::vector<Engine::VirtualCamera*> cameras_;
    int width_ = 0, height_ = 0;
    const void* level_ = nullptr;
};

}  // namespace Orrery::Source
