/*
 * Lays glyphs along a baseline by moving a pen from left to right and adds a textured quad for
 * each one with ink. Glyph metrics are in the face's pixels and are multiplied by the scale on the
 * way.
 */
#include "backends/sdl/text/TextPainter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "backends/sdl/text/FontFace.h"
#include "backends/sdl/text/Utf8.h"

namespace Orrery::Sdl {

using Engine::Vec2;
using Engine::Vec3;

Instance GlyphInstance(const GlyphAtlas::Glyph& glyph, Vec2 pen, float scale, Engine::Vec4 color) noexcept {
    Instance i;
    const Vec2 size = glyph.size * scale;
    // The model matrix scales about the quad's middle, so the bottom-left corner is moved by half
    // the size.
    const Vec2 centre = pen + glyph.offset * scale + size * 0.5f;
    i.model = glm::scale(glm::translate(Engine::Mat4(1.0f), Vec3(centre, 0.0f)), Vec3(size, 1.0f));
    i.color = color;
    i.uvRect = glyph.uvRect;
    return i;
}

float AddTextLine(InstanceBatches& out, GlyphAtlas& atlas, std::string_view utf8, Vec2 pen, float scale,
                  Engine::Vec4 color) {
    FontFace& face = atlas.Face();
    const float start = pen.x;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        // Kerning belongs to a pair, so it moves the pen before the second glyph is placed; 0
        // marks the line's start.
        if (previous) pen.x += static_cast<float>(face.Kerning(previous, cp)) * scale;
        const GlyphAtlas::Glyph& g = atlas.Get(cp);
        if (g.texture != 0) {
            BatchKey key;
            key.mesh = Engine::MeshKind::Quad;
            key.texture = g.texture;
            key.alphaTexture = true;
            out.Add(key, GlyphInstance(g, pen, scale, color));
        }
        pen.x += g.advance * scale;
        previous = cp;
    }
    return pen.x - start;
}

}  // namespace Orrery::Sdl
