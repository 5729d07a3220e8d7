#pragma once
// Text metrics from the fonts themselves (SDL2_ttf), so that UI layout matches what the renderer draws.
// Installed by the SDL platform for its lifetime.

#include "engine/ui/ITextMeasurer.h"

namespace Orrery::Sdl {

class FontLibrary;

class SdlTextMeasurer final : public Engine::ITextMeasurer {
  public:
    /// `fonts` must outlive the measurer.
    explicit SdlTextMeasurer(FontLibrary& fonts) noexcept : fonts_(&fonts) {}

    /// Advances and kerning of the font at its own size, scaled to `size`. Throws ContentError naming
    /// the font file when it cannot be opened.
    float LineWidth(std::string_view line, const Engine::Font* font, float size) const override;
    float LineHeight(const Engine::Font* font, float size) const override;

  private:
    FontLibrary* fonts_;
};

}  // namespace Orrery::Sdl
