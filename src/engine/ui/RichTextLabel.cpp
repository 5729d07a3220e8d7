#include "engine/ui/RichTextLabel.h"

#include <algorithm>
#include <array>
#include "engine/core/ChangeStamp.h"

#include "engine/core/FieldTraits.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(RichTextLabel, "Orrery.Engine.RichTextLabel") {
    type.Property("text", &RichTextLabel::Text, &RichTextLabel::SetText);
    type.Field("font", &RichTextLabel::font_);
    type.Property("fontSize", &RichTextLabel::FontSize, &RichTextLabel::SetFontSize);
    type.Field("alignment", &RichTextLabel::alignment_);
    type.Property("richText", &RichTextLabel::RichText, &RichTextLabel::SetRichText);
}

namespace {
// Tags that style text; each may close ("</b>") and the valued ones take "=value".
constexpr std::array<std::string_view, 10> StyleTags = {"b",    "i",     "u",    "s",   "color",
                                                        "size", "alpha", "mark", "sub", "sup"};
}  // namespace

std::size_t RichTextLabel::MarkupTagLength(std::string_view rest, bool& lineBreak) noexcept {
    lineBreak = false;
    const std::size_t close = rest.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view inner = rest.substr(1, close - 1);
    lineBreak = inner == "br" || inner == "br/";
    if (lineBreak) return close + 1;
    if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
    const std::string_view name = inner.substr(0, inner.find('='));
    const bool valued = name.size() < inner.size();
    for (const std::string_view tag : StyleTags)
        if (name == tag && (!valued || inner.size() > name.size() + 1)) return close + 1;
    return 0;
}

RichTextLabel::RichTextLabel() = default;

std::string RichTextLabel::StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            bool lineBreak = false;
            if (const std::size_t length = MarkupTagLength(text.substr(i), lineBreak)) {
                if (lineBreak) out += '\n';
                i += length;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

void RichTextLabel::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ChangeStamp::Next();
    Refresh();
}

Font* RichTextLabel::GetFont() const noexcept {
    return font_.Get();
}

void RichTextLabel::SetFont(Font* font) noexcept {
    if (font_.Get() == font) return;
    font_.Reset(font);
    ChangeStamp::Next();
}

void RichTextLabel::SetFontSize(float size) noexcept {
    ChangeStamp::Assign(fontSize_, std::max(size, 0.0f));
}

void RichTextLabel::SetRichText(bool value) {
    if (value == richText_) return;
    richText_ = value;
    ChangeStamp::Next();
    Refresh();
}

void RichTextLabel::Refresh() {
    visible_ = richText_ ? StripMarkup(text_) : text_;
}

Vec2 RichTextLabel::PreferredSize() const {
    return TextMetrics::Measure(visible_, font_.Get(), fontSize_);
}

Vec2 RichTextLabel::TextOrigin() const {
    const Engine::Rect rect = GetRectTransform().Rect();
    const Vec2 size = PreferredSize();
    const int a = static_cast<int>(alignment_);
    // Columns: left, centre, right; rows: top, middle, bottom.
    const float fx = static_cast<float>(a % 3) * 0.5f;
    const float fy = 1.0f - static_cast<float>(a / 3) * 0.5f;
    return Vec2(rect.x + (rect.width - size.x) * fx, rect.y + (rect.height - size.y) * fy);
}

}  // namespace Orrery::Engine
