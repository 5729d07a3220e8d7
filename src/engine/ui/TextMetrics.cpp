/*
 * Holds one measurer pointer for the whole program and uses it to size text line by line. The
 * pointer is not owned, so the measurer must outlive its installation.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {
// Returns a reference to the pointer itself, which lets Install assign through it.
const ITextMeasurer*& Installed() noexcept {
    static const ITextMeasurer* installed = nullptr;
    return installed;
}
}  // namespace

const ITextMeasurer& TextMetrics::Measurer() {
    const ITextMeasurer* installed = Installed();
    if (!installed) throw EngineError("text: no text measurer, because no App is running");
    return *installed;
}

const ITextMeasurer* TextMetrics::Install(const ITextMeasurer* measurer) noexcept {
    const ITextMeasurer* previous = Installed();
    Installed() = measurer;
    return previous;
}

Vec2 TextMetrics::Measure(std::string_view text, const Font* font, float size) {
    // Answered before the measurer is fetched, so empty text does not throw when none is
    // installed.
    if (text.empty()) return Vec2(0.0f);
    const ITextMeasurer& m = Measurer();
    float width = 0.0f;
    int lines = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // A count of npos takes the rest of the text. A trailing line feed adds an empty line:
        // "a\n" counts as two.
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        width = std::max(width, m.LineWidth(line, font, size));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return Vec2(width, m.LineHeight(font, size) * static_cast<float>(lines));
}

}  // namespace Orrery::Engine
