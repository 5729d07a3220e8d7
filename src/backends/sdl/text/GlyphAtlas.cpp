/*
 * Renders each glyph of one font face once, crops it to its ink and packs it into GL texture
 * pages, so that text can be drawn as textured quads. Get answers from a cache and on a miss goes
 * through Pack, which fills scratch_ with pixels and has Place find room and upload them; White
 * takes the same route with a solid block. Place looks at the last page only, so space left on
 * earlier pages is not used again.
 */
#include "backends/sdl/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "backends/sdl/text/FontFace.h"
#include "engine/core/Log.h"

namespace Orrery::Sdl {

namespace {
constexpr int Padding = 1;  // empty texels around each glyph so linear filtering does not bleed
}

GlyphAtlas::GlyphAtlas(const GlApi& gl, FontFace& face) : gl_(&gl), face_(&face) {}

GlyphAtlas::~GlyphAtlas() {
    for (Page& p : pages_)
        gl_->DeleteTextures(1, &p.texture);
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t cp) {
    // References handed out stay good while more glyphs are added, since unordered_map keeps its
    // elements in place on a rehash. Glyphs without ink are cached too, so a failed render is not
    // retried.
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    return glyphs_.emplace(cp, Pack(cp)).first->second;
}

GlyphAtlas::Page& GlyphAtlas::NewPage() {
    Page p;
    gl_->GenTextures(1, &p.texture);
    gl_->BindTexture(GL_TEXTURE_2D, p.texture);
    // Cleared up front because the padding texels are not written later and would otherwise hold
    // undefined data for the filter to pick up.
    const std::vector<unsigned char> clear(static_cast<std::size_t>(PageSize) * PageSize * 4, 0);
    gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PageSize, PageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    clear.data());
    // Only level 0 is uploaded, and GL's default minifying filter would need mipmaps.
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(p);
    // Holds until the next push_back, which may move the pages.
    return pages_.back();
}

GlyphAtlas::Page& GlyphAtlas::Place(int w, int h, int& px, int& py) {
    // Shelf packing: next to the last block, else on a new shelf, else on a new page.
    Page* page = pages_.empty() ? &NewPage() : &pages_.back();
    // Neighbours share one column of padding: a first block 10 wide goes to x = 1 and leaves
    // shelfX at 11, so the next starts at 12 with texel 11 empty.
    if (page->shelfX + w + Padding > PageSize) {
        page->shelfX = 0;
        page->shelfY += page->shelfHeight;
        page->shelfHeight = 0;
    }
    // A fresh page takes the block without another check, so callers must keep w and h within
    // PageSize less the padding on both sides.
    if (page->shelfY + h + 2 * Padding > PageSize) page = &NewPage();
    px = page->shelfX + Padding;
    py = page->shelfY + Padding;
    page->shelfX += w + Padding;
    page->shelfHeight = std::max(page->shelfHeight, h + Padding);

    gl_->BindTexture(GL_TEXTURE_2D, page->texture);
    gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_->TexSubImage2D(GL_TEXTURE_2D, 0, px, py, w, h, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    return *page;
}

const GlyphAtlas::Glyph& GlyphAtlas::White() {
    if (white_.texture != 0) return white_;
    constexpr int Side = 4;
    scratch_.assign(std::size_t{Side} * Side * 4, 255);
    int px = 0, py = 0;
    const Page& page = Place(Side, Side, px, py);
    const float inv = 1.0f / static_cast<float>(PageSize);
    white_.texture = page.texture;
    // The centre of the block, so filtering never reaches its edge.
    white_.uvRect = Engine::Vec4((static_cast<float>(px) + Side * 0.5f) * inv,
                                 (static_cast<float>(py) + Side * 0.5f) * inv, 0.0f, 0.0f);
    return white_;
}

GlyphAtlas::Glyph GlyphAtlas::Pack(char32_t cp) {
    Glyph g;
    g.advance = static_cast<float>(face_->Metrics(cp).advance);
    auto surface = face_->Render(cp);
    if (!surface) return g;

    // Crop the surface to its ink.
    SDL_Surface* s = surface.get();
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    // Starts as an inverted box, so x1 is still -1 after the scan when no pixel has any alpha.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    const auto alphaAt = [s](int x, int y) {
        const auto* row =
            static_cast<const unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        Uint8 r, gr, b, a;
        SDL_GetRGBA(pixel, s->format, &r, &gr, &b, &a);
        return a;
    };
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y) > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return g;  // no ink
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w + 2 * Padding > PageSize || h + 2 * Padding > PageSize) {
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        Engine::Log::Warning(face_->File().string() + ": glyph U+" +
                             std::to_string(static_cast<unsigned>(cp)) +
                             " is larger than a glyph page and is not drawn");
        return g;
    }
    // Colour stays white and only alpha comes from the glyph.
    scratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            scratch_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x)) *
                         4 +
                     3] = alphaAt(x0 + x, y0 + y);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);

    int px = 0, py = 0;
    const Page& page = Place(w, h, px, py);

    const float inv = 1.0f / static_cast<float>(PageSize);
    g.texture = page.texture;
    // Texture rows run top to bottom of the glyph; the quad's v runs upwards.
    g.uvRect = Engine::Vec4(static_cast<float>(px) * inv, static_cast<float>(py + h) * inv,
                            static_cast<float>(w) * inv, -static_cast<float>(h) * inv);
    const int originX = face_->OriginX(cp), baseline = face_->Ascent();
    // Surface rows count downwards, offsets upwards: with an ascent of 40, ink starting at row 12
    // and 36 high gives 40 - 48 = -8, reaching 8 pixels below the baseline.
    g.offset = Engine::Vec2(static_cast<float>(x0 - originX), static_cast<float>(baseline - (y0 + h)));
    g.size = Engine::Vec2(static_cast<float>(w), static_cast<float>(h));
    return g;
}

}  // namespace Orrery::Sdl
