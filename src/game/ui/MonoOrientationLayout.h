#pragma once
// A second placement of a UI rectangle for landscape windows: the rectangle keeps its authored
// placement while the screen is taller than wide and takes `landscape` while it is wider than tall,
// switching whenever the screen turns. Lets a screen put its parts where the level leaves room: above
// and below the arena in portrait, beside it in landscape. With `mirrorLeftHanded`, the placement is
// mirrored left to right while the player plays left-handed (AccessSettings), so that a row of parts
// keeps its order from the other side.
//
//   {"type": "MonoOrientationLayout", "landscape": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
//    "sizeDelta": [520, 140], "anchoredPosition": [300, 0], "scale": 1}, "mirrorLeftHanded": true}

#include "engine/core/Math.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class MonoOrientationLayout : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoOrientationLayout, Engine::CachedBehaviour)

    struct Placement {
        ORRERY_RECORD(Placement)
        Engine::Vec2 anchorMin{0.5f};
        Engine::Vec2 anchorMax{0.5f};
        Engine::Vec2 sizeDelta{100.0f};
        Engine::Vec2 anchoredPosition{0.0f};
        /// Uniform scale, children and text included: a card too tall for a landscape screen shrinks
        /// whole and keeps its own layout.
        float scale = 1.0f;
    };

    Placement landscape;
    bool mirrorLeftHanded = false;

    void Tick(float dt) override;

  protected:
    /// Remembers the authored (portrait) placement and applies the one the screen calls for.
    void Setup() override;

  private:
    void Apply(const Placement& placement, bool mirrored);

    Placement portrait;
    float pivotX = 0.5f;
    int applied = -1;  // 0 portrait, 1 landscape; 2 more when mirrored
};

}  // namespace Orrery::Source
