#pragma once
// The UI pass: every enabled graphic of the scene's canvases, bottom first (UISystem's draw order),
// drawn over the scene. Screen-space overlay canvases draw in pixels; camera canvases through their
// camera; world-space canvases through their camera and behind nearer scene objects.
//   - Images: the sprite (or a plain rectangle) over the node's rectangle, tinted by the graphic's
//     colour and faded by the canvas groups above; sliced images keep their border corners; filled
//     images show their horizontal, vertical or radial part.
//   - Rich text labels: lines of styled runs (MarkupReader) from the label's text origin, each line
//     aligned in the text block; glyphs from the face's atlas, bold drawn twice, italic sheared,
//     underline, strike-through and mark as bars.
// Plain rectangles use the default font atlas's white block, so panels, bars and default-font text
// share batches.

#include <memory>
#include <unordered_map>
#include <vector>

#include "backends/sdl/render/InstanceBatches.h"
#include "engine/render/DrawStats.h"

namespace Orrery::Engine {
class Camera;
class Graphic;
class Image;
class RichTextLabel;
class Scene;
}  // namespace Orrery::Engine

namespace Orrery::Sdl {

class FontFace;
class FontLibrary;
class GlRenderer;
class GlyphAtlas;
struct TextStyle;

class UiPass {
  public:
    UiPass(GlRenderer& renderer, FontLibrary& fonts);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Which canvases a Draw covers: the world-space ones (drawn with the scene when the scene has a
    /// target of its own, as they test against its depth), the others (overlay and camera canvases),
    /// or all of them in one draw order.
    enum class Canvases { All, World, Screen };

    /// Draws the scene's UI onto a `width` × `height` target, counting into `stats`.
    void Draw(Engine::Scene& scene, int width, int height, Engine::DrawStats& stats,
              Canvases which = Canvases::All);

    /// The atlas of a face, made on first use.
    GlyphAtlas& AtlasFor(FontFace& face);

  private:
    /// Where a canvas tree is seen from: no camera for an overlay (pixels).
    struct Space {
        const Engine::Camera* camera = nullptr;
        bool depthTest = false;
        friend bool operator==(const Space&, const Space&) = default;
    };

    void Flush(Engine::DrawStats& stats);
    void AddImage(const Engine::Image& image);
    void AddLabel(const Engine::RichTextLabel& label);
    void AddPlain(const Engine::Mat4& model, Engine::Vec4 color);
    /// Width of a run in canvas units with its style's size.
    float RunWidth(FontFace& face, std::string_view text, const TextStyle& style) const;

    GlRenderer* renderer_;
    FontLibrary* fonts_;
    std::vector<Engine::Graphic*> graphics_;
    std::vector<float> lineWidths_;
    InstanceBatches batches_;
    Space space_;
    int width_ = 0, height_ = 0;
    std::unordered_map<const FontFace*, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace Orrery::Sdl
