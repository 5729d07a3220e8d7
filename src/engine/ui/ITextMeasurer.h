#pragma once
// How wide and tall text is, for layout. Each backend's devices carry a measurer that agrees with the
// glyphs it draws (engine/app/Devices.h).

#include <string_view>

namespace Orrery::Engine {

class Font;

class ITextMeasurer {
  public:
    virtual ~ITextMeasurer() = default;
    /// Width in pixels of one line of plain UTF-8 text (no line breaks) at `size` pixels. `font` may be
    /// nullptr (the backend's default font).
    virtual float LineWidth(std::string_view line, const Font* font, float size) const = 0;
    /// Distance between the baselines of two lines at `size` pixels.
    virtual float LineHeight(const Font* font, float size) const = 0;
};

}  // namespace Orrery::Engine
