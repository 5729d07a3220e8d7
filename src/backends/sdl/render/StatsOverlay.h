#pragma once
// The development overlay (toggled with F3): frame time, draw calls, triangles and balls of the last
// frame, in a small panel at the top left. Drawn after the scene and the UI; its own draws are not
// counted in the figures it shows.

#include <memory>

#include "backends/sdl/render/InstanceBatches.h"
#include "backends/sdl/text/GlyphAtlas.h"
#include "engine/render/DrawStats.h"

namespace Orrery::Sdl {

class FontLibrary;
class GlRenderer;

class StatsOverlay {
  public:
    StatsOverlay(GlRenderer& renderer, FontLibrary& fonts);
    ~StatsOverlay();

    /// Draws `stats` and the frame time (milliseconds) onto a `width` × `height` target.
    void Draw(const Engine::DrawStats& stats, float frameMilliseconds, int width, int height);

  private:
    GlRenderer* renderer_;
    FontLibrary* fonts_;
    int pixelSize_ = 0;
    std::unique_ptr<GlyphAtlas> atlas_;
    InstanceBatches batches_;
};

}  // namespace Orrery::Sdl
