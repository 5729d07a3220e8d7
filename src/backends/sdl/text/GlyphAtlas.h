#pragma once
// Glyph images of one font face packed into GL textures (pages of PageSize², filled shelf by shelf),
// rendered by SDL2_ttf the first time a code point is drawn. Text then draws as one textured quad per
// glyph, batched by page. Needs the renderer's GL context for its whole life.

#include <unordered_map>
#include <vector>

#include "backends/sdl/gl/GlApi.h"
#include "engine/core/Math.h"

namespace Orrery::Sdl {

class FontFace;

class GlyphAtlas {
  public:
    static constexpr int PageSize = 1024;

    struct Glyph {
        /// Page texture; 0 for a glyph with no ink (a space).
        GLuint texture = 0;
        /// Texture rectangle as an Instance's uvRect (v runs downwards: the height is negative).
        Engine::Vec4 uvRect{0.0f};
        /// Bottom-left of the ink relative to the pen on the baseline, and the ink's size, in the face's
        /// pixels.
        Engine::Vec2 offset{0.0f};
        Engine::Vec2 size{0.0f};
        float advance = 0.0f;
    };

    GlyphAtlas(const GlApi& gl, FontFace& face);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    FontFace& Face() const noexcept { return *face_; }
    /// The glyph of `cp`, rendered and packed on first use.
    const Glyph& Get(char32_t cp);
    /// A small white block in the first page: plain rectangles drawn with it (uvRect at its centre)
    /// share a batch with the text.
    const Glyph& White();

  private:
    struct Page {
        GLuint texture = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    Glyph Pack(char32_t cp);
    Page& NewPage();
    /// Places `scratch_` (w × h RGBA) on a page; returns the page and the texel of its top-left corner.
    Page& Place(int w, int h, int& px, int& py);

    const GlApi* gl_;
    FontFace* face_;
    std::vector<Page> pages_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph white_;
    std::vector<unsigned char> scratch_;
};

}  // namespace Orrery::Sdl
