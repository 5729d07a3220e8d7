#pragma once
// What draws a scene: the GPU renderer of the desktop and Android backends, or the headless one that
// draws nothing. A device of the backend's bundle (Devices); the platform calls it from Present when a
// frame is to be drawn.

#include "engine/render/DrawStats.h"

namespace Orrery::Engine {

class Scene;

class ISceneRenderer {
  public:
    virtual ~ISceneRenderer() = default;
    /// Draws the scene's cameras in depth order, then its UI canvases, onto a target of `width` ×
    /// `height` pixels.
    virtual void Render(Scene& scene, int width, int height) = 0;
    /// Figures of the last Render (transient: overwritten by the next one).
    virtual const DrawStats& Stats() const noexcept = 0;
};

}  // namespace Orrery::Engine
