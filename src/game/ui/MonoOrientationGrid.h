#pragma once
// A second shape for a MonoSimpleGrid on landscape screens: the grid on the same object keeps its
// authored `rowCount` and `cellScale` while the screen is taller than wide and takes `landscape`'s while
// it is wider than tall, switching whenever the screen turns. With a MonoOrientationLayout on the grid
// and its card, a tall list of cells becomes a wide one instead of shrinking past reading.
//
//   {"type": "MonoOrientationGrid", "landscape": {"rowCount": 8, "cellScale": 0.785}}

#include <cstdint>

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class MonoOrientationGrid : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoOrientationGrid, Engine::CachedBehaviour)

    struct Shape {
        ORRERY_RECORD(Shape)
        /// Cells per row.
        std::int32_t rowCount = 1;
        float cellScale = 1.0f;
    };

    Shape landscape;

    void Tick(float dt) override;

  protected:
    /// Remembers the grid's authored (portrait) shape and applies the one the screen calls for. Throws
    /// EngineError when the object has no MonoSimpleGrid.
    void Setup() override;

  private:
    Shape portrait;
    int applied = -1;  // 0 portrait, 1 landscape
};

}  // namespace Orrery::Source
