/*
 * Computes text sizes from constants and a code point count, ignoring the font.
 */
#include "backends/headless/HeadlessTextMeasurer.h"

namespace Orrery::Headless {

float HeadlessTextMeasurer::LineWidth(std::string_view line, const Font* /*font*/, float size) const {
    // "abé" is four bytes but three code points, so at size 20 it is 0.55 * 20 * 3 = 33 wide.
    return Advance * size * static_cast<float>(CodePoints(line));
}

float HeadlessTextMeasurer::LineHeight(const Font* /*font*/, float size) const {
    return LineSpacing * size;
}

int HeadlessTextMeasurer::CodePoints(std::string_view text) noexcept {
    int count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++count;
    return count;
}

}  // namespace Orrery::Headless
