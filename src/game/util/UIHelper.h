#pragma once
// Small UI helpers. Stateless; main thread (they read the pointer).

#include "engine/core/Math.h"

namespace Orrery::Engine {
class Canvas;
}

namespace Orrery::Source {

class UIHelper {
  public:
    UIHelper() = delete;

    /// The pointer's position projected onto `canvasHolder`'s rectangle, in world space (x, y): the
    /// pointer seen through the canvas's event camera (none for an overlay canvas, whose world units are
    /// screen pixels). A pointer ray that misses the canvas's plane gives the canvas's pivot. Throws
    /// EngineError when the canvas's node is not a rect transform.
    static Engine::Vec2 GetScreenSpaceOverlayMousePosition(const Engine::Canvas& canvasHolder);
};

}  // namespace Orrery::Source
