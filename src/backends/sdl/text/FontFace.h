#pragma once
// One TrueType file opened at one pixel size through SDL2_ttf: line metrics, glyph metrics (cached),
// kerning and glyph images. Shared by the glyph atlas that draws text and the text measurer that lays it
// out, so both agree to the pixel.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>

struct _TTF_Font;

namespace Orrery::Sdl {

class FontFace {
  public:
    struct Glyph {
        /// Ink box relative to the pen on the baseline, pixels, y up.
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        /// Pen advance in pixels.
        int advance = 0;
        /// The font has a glyph for this code point.
        bool provided = false;
    };

    /// Opens `file` at `pixelSize`. Throws ContentError naming the file when it is missing or not a
    /// font.
    FontFace(const std::filesystem::path& file, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& File() const noexcept { return file_; }
    int PixelSize() const noexcept { return pixelSize_; }
    /// Baseline to the top of the tallest glyph, pixels.
    int Ascent() const noexcept { return ascent_; }
    /// Baseline to the bottom of the lowest glyph, pixels (negative).
    int Descent() const noexcept { return descent_; }
    /// Baseline to baseline, pixels.
    int LineSkip() const noexcept { return lineSkip_; }

    /// Metrics of `cp` (a code point the font lacks reads as its replacement glyph).
    const Glyph& Metrics(char32_t cp);
    /// Kerning between two code points, pixels.
    int Kerning(char32_t previous, char32_t next) const noexcept;
    /// Width of one line of UTF-8 text, pixels: advances plus kerning.
    float LineWidth(std::string_view utf8);

    /// The glyph drawn white on a transparent surface; the pen origin sits at (OriginX(cp), Ascent())
    /// from its top-left. nullptr when SDL_ttf cannot render it.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> Render(char32_t cp);
    int OriginX(char32_t cp) { return Metrics(cp).minX < 0 ? -Metrics(cp).minX : 0; }

  private:
    std::filesystem::path file_;
    int pixelSize_;
    _TTF_Font* font_ = nullptr;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace Orrery::Sdl
