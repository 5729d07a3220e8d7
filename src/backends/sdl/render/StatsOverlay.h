#pragma once
// The development overlay (toggled with F3): frame time, draw calls, triangles and balls of the last
// frame, in a small panel at the top left. Drawn after the scene and the UI; its own draws are not
// counted in the figures it shows.

#include <memory>

#include "backends/sdl/gl/GlApi.h"
#include "backends/sdl/render/InstanceBatches.h"
#include "backends/sdl/text/GlyphAtlas.h"
#include "engine/render/DrawStats.h"

namespace Orrery::Sdl {

class FontLibrary;
class GlRenderer;

class StatsOverlay {
  public:
    /// `gl` (the context's entry points) and `fonts` must outlive the overlay; it owns a glyph atlas of
    /// that context, so it holds no renderer and may outlive the one it draws with.
    StatsOverlay(const GlApi& gl, FontLibrary& fonts);
    ~StatsOverlay();

    /// Draws `stats` and the frame time (milliseconds) with `renderer` onto a `width` × `height` target.
    void Draw(GlRenderer& renderer, const Engine::DrawStats& stats, float frameMilliseconds, int width,
              int height);

  private:
    const GlApi* gl_;
    FontLibrary* fonts_;
    int pixelSize_ = 0;
    std::unique_ptr<GlyphAtlas> atlas_;
    InstanceBatches batches_;
};

}  // namespace Orrery::Sdl
