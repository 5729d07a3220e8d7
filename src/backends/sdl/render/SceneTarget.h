#pragma once
// Where the 3D scene is drawn when it draws at a lower resolution than the screen: a colour texture
// and a depth buffer of the scaled size, stretched over the screen once the scene is in it (bilinear,
// or pixel for pixel squares when the screen is a whole multiple of it), so that the UI can then draw
// over it at the screen's own resolution. Made on first use and again when the size changes; a frame
// of the same size allocates nothing.

#include "backends/sdl/gl/GlApi.h"
#include "backends/sdl/gl/GlProgram.h"
#include "engine/render/DrawStats.h"

namespace Orrery::Sdl {

class SceneTarget {
  public:
    explicit SceneTarget(const GlApi& gl);
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Draws go to the target from here, at `width` × `height` pixels (the viewport too). The
    /// framebuffer bound before is remembered for Present. Throws EngineError when the driver cannot
    /// make a target of that size.
    void Bind(int width, int height);
    /// Binds the framebuffer bound before Bind again and stretches the target over its `width` ×
    /// `height` pixels (one draw call, counted into `stats`).
    void Present(int width, int height, Engine::DrawStats& stats);

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

  private:
    void Resize(int width, int height);
    void Release() noexcept;

    const GlApi* gl_;
    GlProgram program_;
    GLint texture_ = -1;
    GLuint vao_ = 0, framebuffer_ = 0, color_ = 0, depth_ = 0;
    GLint screen_ = 0;
    GLint filter_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace Orrery::Sdl
