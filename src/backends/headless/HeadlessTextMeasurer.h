#pragma once
// Text metrics without a font rasteriser: every character (UTF-8 code point) advances 0.55 × size and
// lines are 1.2 × size apart, whatever the font. Deterministic, so layout tests do not depend on font
// files.

#include "engine/ui/ITextMeasurer.h"

namespace Orrery::Headless {

using Orrery::Engine::Font;

class HeadlessTextMeasurer final : public Orrery::Engine::ITextMeasurer {
  public:
    static constexpr float Advance = 0.55f;
    static constexpr float LineSpacing = 1.2f;

    float LineWidth(std::string_view line, const Font* font, float size) const override;
    float LineHeight(const Font* font, float size) const override;

    /// Code points in UTF-8 text (bytes that do not continue a sequence).
    static int CodePoints(std::string_view text) noexcept;
};

}  // namespace Orrery::Headless
