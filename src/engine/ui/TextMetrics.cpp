#include "engine/ui/TextMetrics.h"

#include <algorithm>

#include "engine/ui/HeadlessTextMeasurer.h"

namespace Orrery::Engine {

namespace {
std::unique_ptr<ITextMeasurer>& Installed() noexcept {
    static std::unique_ptr<ITextMeasurer> installed;
    return installed;
}
}  // namespace

const ITextMeasurer& TextMetrics::Measurer() noexcept {
    static const HeadlessTextMeasurer headless;
    const std::unique_ptr<ITextMeasurer>& installed = Installed();
    return installed ? *installed : static_cast<const ITextMeasurer&>(headless);
}

void TextMetrics::Install(std::unique_ptr<ITextMeasurer> measurer) noexcept {
    Installed() = std::move(measurer);
}

Vec2 TextMetrics::Measure(std::string_view text, const Font* font, float size) {
    if (text.empty()) return Vec2(0.0f);
    const ITextMeasurer& m = Measurer();
    float width = 0.0f;
    int lines = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        width = std::max(width, m.LineWidth(line, font, size));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return Vec2(width, m.LineHeight(font, size) * static_cast<float>(lines));
}

}  // namespace Orrery::Engine
