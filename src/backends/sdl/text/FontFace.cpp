/*
 * Opens one font through SDL2_ttf and answers metric, kerning and image requests from it. The
 * constructor starts the library before opening the file, and the destructor closes the font
 * before giving the library up. SDL2_ttf counts its starts, so each face pairs its own TTF_Init
 * with one TTF_Quit and faces can come and go independently.
 */
#include "backends/sdl/text/FontFace.h"

#include <SDL_ttf.h>

#include <string>

#include "backends/sdl/text/Utf8.h"
#include "engine/core/Errors.h"

namespace Orrery::Sdl {

FontFace::FontFace(const std::filesystem::path& file, int pixelSize) : file_(file), pixelSize_(pixelSize) {
    if (TTF_Init() != 0) throw Engine::EngineError(std::string("SDL2_ttf does not start: ") + TTF_GetError());
    // With an error code the status call does not throw, so a path that cannot be examined also
    // ends in the ContentError below.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::is_regular_file(status)) {
        // A constructor that throws never reaches the destructor, so the library start has to be
        // undone here.
        TTF_Quit();
        throw Engine::ContentError(file.string() + (std::filesystem::exists(status)
                                                        ? ": not a regular file, so not a font file"
                                                        : ": font file not found"));
    }
    // SDL2_ttf counts points at 72 dpi: one point is one pixel.
    font_ = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font_) {
        // Copied before TTF_Quit, as later library calls may replace the message.
        const std::string why = TTF_GetError();
        TTF_Quit();
        throw Engine::ContentError(file.string() + ": cannot open the font (" + why + ")");
    }
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    ascent_ = TTF_FontAscent(font_);
    descent_ = TTF_FontDescent(font_);
    lineSkip_ = TTF_FontLineSkip(font_);
}

FontFace::~FontFace() {
    TTF_CloseFont(font_);
    TTF_Quit();
}

const FontFace::Glyph& FontFace::Metrics(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    g.provided = TTF_GlyphIsProvided32(font_, static_cast<Uint32>(cp)) != 0;
    // Failed lookups are cached as all zeros, so such a character takes no width and is not asked
    // for again.
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(cp), &g.minX, &g.maxX, &g.minY, &g.maxY, &g.advance) !=
        0)
        g = Glyph{};
    return glyphs_.emplace(cp, g).first->second;
}

int FontFace::Kerning(char32_t previous, char32_t next) const noexcept {
    return TTF_GetFontKerningSizeGlyphs32(font_, static_cast<Uint32>(previous), static_cast<Uint32>(next));
}

float FontFace::LineWidth(std::string_view utf8) {
    int width = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        // Applied from the second character on: advances of 10 and 12 with a kerning of -1 give
        // 21.
        if (previous) width += Kerning(previous, cp);
        width += Metrics(cp).advance;
        previous = cp;
    }
    return static_cast<float>(width);
}

std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> FontFace::Render(char32_t cp) {
    const SDL_Color white{255, 255, 255, 255};
    return {TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(cp), white), &SDL_FreeSurface};
}

}  // namespace Orrery::Sdl
