/*
 * Fits a label's text to its rectangle by trying sizes from large to small. LateUpdate compares
 * the label with what the last fit recorded and calls Fit when something differs; Fit lays out
 * source_, through Wrap if wanted, and writes the result and its size to the label. shown_
 * remembers what was written, which is how LateUpdate tells a text set by others from its own
 * output. Were the two mixed up, a shortened text would become the source and could not grow back.
 */
#include "engine/ui/BestFitText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/TextMetrics.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(BestFitText, "Orrery.Engine.BestFitText") {
    type.Field("minSize", &BestFitText::minSize);
    type.Field("maxSize", &BestFitText::maxSize);
    type.Field("wrap", &BestFitText::wrap);
}

namespace {

constexpr const char* Ellipsis = "\u2026";
// Sizes tried between the largest and the smallest, in canvas units.
constexpr float SizeStep = 1.0f;

float VisibleWidth(std::string_view markup, const Font* font, float size) {
    // Tags take no room on screen, so they are stripped before measuring.
    return TextMetrics::Measure(RichTextMarkup::StripMarkup(markup), font, size).x;
}

/// Drops whole characters (UTF-8) from the end of `line` until it and the ellipsis fit in `width`.
std::string WithEllipsis(std::string line, const Font* font, float size, float width) {
    while (!line.empty() && TextMetrics::Measurer().LineWidth(line + Ellipsis, font, size) > width) {
        line.pop_back();
        while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
            line.pop_back();
        if (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0xC0) line.pop_back();
    }
    // Spaces left at the cut are removed, so the ellipsis follows the last kept character
    // directly.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + Ellipsis;
}

}  // namespace

RichTextLabel* BestFitText::Label() const noexcept {
    return Owner().GetComponent<RichTextLabel>();
}

std::string BestFitText::Wrap(std::string_view text, const Font* font, float size, float width) {
    std::string out, line;
    std::size_t start = 0;
    bool inTag = false;
    const auto place = [&](std::string_view word) {
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // A word too wide for the width still gets a line to itself, unbroken; Fit then sees the
        // excess and tries a smaller size.
        if (!line.empty() && VisibleWidth(candidate, font, size) > width) {
            out += line + "\n";
            line = std::string(word);
        } else {
            line = candidate;
        }
    };
    // Runs one step past the end, with a newline standing in there so the last word is placed too.
    // If "one two" fits but "one two three" does not, the result is "one two", a line break, then
    // "three".
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '<') inTag = true;
        if (c == '>') inTag = false;
        if ((c == ' ' && !inTag) || c == '\n') {
            place(text.substr(start, i - start));
            start = i + 1;
            // Only a newline really in the text ends the line here; the one standing in at the end
            // must not add an empty line.
            if (c == '\n' && i < text.size()) {
                out += line + "\n";
                line.clear();
            }
        }
    }
    return out + line;
}

void BestFitText::Fit() {
    RichTextLabel* label = Label();
    if (!label) return;
    const Rect rect = label->GetRectTransform().Rect();
    const Font* font = label->GetFont();
    fittedFor_ = Vec2(rect.width, rect.height);
    fittedFont_ = font;
    const float scale = OwnTextScale();
    fittedScale_ = scale;
    // A maxSize below minSize counts as minSize. The smallest size is held at 1 or more, whatever
    // the settings and the scale.
    const float top = std::max(maxSize, minSize) * scale, bottom = std::max(1.0f, minSize * scale);
    std::string fitted;
    float size = top;
    // With the default sizes and a scale of 1 this tries 60, 59 and so on down to 24, and wraps
    // anew each time because line breaks depend on the size.
    for (; size >= bottom; size -= SizeStep) {
        fitted = wrap ? Wrap(source_, font, size, rect.width) : source_;
        const Vec2 m = TextMetrics::Measure(RichTextMarkup::StripMarkup(fitted), font, size);
        if (m.x <= rect.width && m.y <= rect.height) break;
    }
    // True only when no size fitted, since the break above leaves size at bottom or higher.
    if (size < bottom) {
        // Last resort at the smallest size: the lines that fit, the last one cut with an ellipsis (the
        // markup of a cut text is dropped, so no tag is left open).
        size = bottom;
        const std::string plain =
            RichTextMarkup::StripMarkup(wrap ? Wrap(source_, font, size, rect.width) : source_);
        const float lineHeight = TextMetrics::Measurer().LineHeight(font, size);
        // A height of 100 with lines of 30 gives 3 rows. At least one row is kept even in a
        // rectangle lower than a line, and the divisor is held at 1 or more.
        const int room = std::max(1, static_cast<int>(std::floor(rect.height / std::max(lineHeight, 1.0f))));
        fitted.clear();
        std::size_t from = 0;
        for (int n = 0; n < room && from <= plain.size(); ++n) {
            const std::size_t end = std::min(plain.find('\n', from), plain.size());
            std::string line = plain.substr(from, end - from);
            // The last row is cut only if text remains after it: five lines in three rows put the
            // ellipsis on the third. Other rows are cut only when too wide.
            const bool last = n == room - 1 && end < plain.size();
            if (last || TextMetrics::Measurer().LineWidth(line, font, size) > rect.width)
                line = WithEllipsis(std::move(line), font, size, rect.width);
            fitted += (n ? "\n" : "") + line;
            from = end + 1;
            if (end >= plain.size()) break;
        }
    }
    shown_ = fitted;
    label->SetFontSize(size);
    label->SetText(fitted);
}

void BestFitText::LateUpdate(float /*dt*/) {
    RichTextLabel* label = Label();
    if (!label) return;
    const bool retexted = label->Text() != shown_;
    if (retexted) source_ = label->Text();
    const Rect rect = label->GetRectTransform().Rect();
    // The sizes and wrap are not compared, so changing them alone causes no refit unless a new
    // minSize alters OwnTextScale.
    if (retexted || rect.width != fittedFor_.x || rect.height != fittedFor_.y ||
        label->GetFont() != fittedFont_ || OwnTextScale() != fittedScale_)
        Fit();
}

void BestFitText::SetTextScale(float scale, float below) {
    if (!std::isfinite(scale) || scale <= 0.0f)
        throw EngineError("BestFitText: a text scale must be a finite number above 0, not " +
                          std::to_string(scale));
    // Set only after the check, so a refused scale changes nothing. With a scale of 1.5 and a
    // limit of 30, a minSize of 24 becomes 36, while a label with a minSize of 40 keeps its sizes.
    _textScale = scale;
    _textScaleBelow = below;
}

}  // namespace Orrery::Engine
