/*
 * Draws a three-line panel of frame statistics in the top left corner. Each call formats the
 * figures, measures them to size the panel, refills the batches with the panel and then the text,
 * and passes them to the renderer. The glyph atlas is created on the first Draw and kept until the
 * text size changes.
 */
#include "backends/sdl/render/StatsOverlay.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "backends/sdl/render/GlRenderer.h"
#include "backends/sdl/text/FontFace.h"
#include "backends/sdl/text/FontLibrary.h"
#include "backends/sdl/text/TextPainter.h"

namespace Orrery::Sdl {

using Engine::Vec2;
using Engine::Vec3;
using Engine::Vec4;

// Keeps both addresses for building atlases later, so the two objects must outlive the overlay.
StatsOverlay::StatsOverlay(const GlApi& gl, FontLibrary& fonts) : gl_(&gl), fonts_(&fonts) {}

StatsOverlay::~StatsOverlay() = default;

void StatsOverlay::Draw(GlRenderer& renderer, const Engine::DrawStats& stats, float frameMilliseconds,
                        int width, int height) {
    // Text about 1/55 of the screen's height, at least 12 pixels; a new size gets a new atlas.
    const int pixelSize = std::max(12, height / 55);
    // A height of 1080 gives 19 pixels, while 600 would give 10 and is raised to 12. Resizes that
    // leave this number unchanged keep the atlas.
    if (!atlas_ || pixelSize != pixelSize_) {
        pixelSize_ = pixelSize;
        atlas_ = std::make_unique<GlyphAtlas>(*gl_, fonts_->Default(pixelSize));
        // Every character the overlay can show, placed now: a figure with a digit not seen before
        // costs no glyph rendering (and no allocation) in the frame it first appears.
        for (const char c : std::string_view("0123456789.-() msfpdrawcltiangeb"))
            atlas_->Get(static_cast<char32_t>(c));
    }
    char lines[3][64];
    // A frame time of zero or less prints 0 fps instead of dividing by it; 20 ms prints 50.
    std::snprintf(lines[0], sizeof lines[0], "%.2f ms  (%.0f fps)", static_cast<double>(frameMilliseconds),
                  frameMilliseconds > 0.0f ? 1000.0 / static_cast<double>(frameMilliseconds) : 0.0);
    std::snprintf(lines[1], sizeof lines[1], "draw calls %d   triangles %d", stats.drawCalls,
                  stats.triangles);
    std::snprintf(lines[2], sizeof lines[2], "instances %d   balls %d", stats.instances, stats.spheres);

    FontFace& face = atlas_->Face();
    const float lineSkip = static_cast<float>(face.LineSkip());
    const float margin = static_cast<float>(pixelSize) * 0.6f;
    float widest = 0.0f;
    for (const char* line : lines)
        widest = std::max(widest, face.LineWidth(line));
    const float panelWidth = widest + 2.0f * margin;
    const float panelHeight = lineSkip * 3.0f + margin * 2.0f;
    // Y grows upwards here, so the top edge lies one margin below the full height and everything
    // further down is subtracted.
    const Vec2 topLeft(margin, static_cast<float>(height) - margin);

    batches_.Clear();
    const GlyphAtlas::Glyph& white = atlas_->White();
    Instance panel;
    const Vec2 centre = topLeft + Vec2(panelWidth * 0.5f, -panelHeight * 0.5f);
    panel.model = glm::scale(glm::translate(Engine::Mat4(1.0f), Vec3(centre, 0.0f)),
                             Vec3(panelWidth, panelHeight, 1.0f));
    panel.color = Vec4(0.08f, 0.1f, 0.16f, 0.85f);
    panel.uvRect = white.uvRect;
    BatchKey plain;
    plain.texture = white.texture;
    plain.alphaTexture = true;
    // Added before the text so that the panel comes first in the drawing order.
    batches_.Add(plain, panel);
    for (int i = 0; i < 3; ++i) {
        // The pen sits on the baseline, one ascent below the top of its line, and each further
        // line drops by lineSkip.
        const Vec2 pen = topLeft + Vec2(margin, -margin - static_cast<float>(face.Ascent()) -
                                                    lineSkip * static_cast<float>(i));
        AddTextLine(batches_, *atlas_, lines[i], pen, 1.0f, Vec4(1.0f));
    }

    // The overlay's own draws are counted into a throwaway object, which keeps them out of the
    // figures it reports.
    Engine::DrawStats own;
    renderer.DrawOver(batches_, GlRenderer::PixelProjection(width, height), false, own);
}

}  // namespace Orrery::Sdl
