/*
 * Measures text by scaling a face's own pixel metrics to the requested size.
 */
#include "backends/sdl/text/SdlTextMeasurer.h"

#include "backends/sdl/text/FontFace.h"
#include "backends/sdl/text/FontLibrary.h"

namespace Orrery::Sdl {

float SdlTextMeasurer::LineWidth(std::string_view line, const Engine::Font* font, float size) const {
    FontFace& face = fonts_->For(font);
    return face.LineWidth(line) * size / static_cast<float>(face.PixelSize());
}

float SdlTextMeasurer::LineHeight(const Engine::Font* font, float size) const {
    const FontFace& face = fonts_->For(font);
    return static_cast<float>(face.LineSkip()) * size / static_cast<float>(face.PixelSize());
}

}  // namespace Orrery::Sdl
