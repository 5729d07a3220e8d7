/*
 * Keeps the text as written beside a visible copy, and it is the copy that gets measured and
 * aligned. A changed text or markup switch rebuilds the copy at once through Refresh, so
 * PreferredSize and TextOrigin can use it without checking for staleness. Font and size don't
 * affect the copy and are read at each measurement.
 */
#include "engine/ui/RichTextLabel.h"

#include <algorithm>
#include "engine/core/ChangeStamp.h"

#include "engine/core/FieldTraits.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/TextMetrics.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(RichTextLabel, "Orrery.Engine.RichTextLabel") {
    // Bound through its setter, like richText, because visible_ has to be rebuilt with it; writing
    // the member alone would leave the old visible text.
    type.Property("text", &RichTextLabel::Text, &RichTextLabel::SetText);
    type.Field("font", &RichTextLabel::font_);
    type.Property("fontSize", &RichTextLabel::FontSize, &RichTextLabel::SetFontSize);
    type.Field("alignment", &RichTextLabel::alignment_);
    type.Property("richText", &RichTextLabel::RichText, &RichTextLabel::SetRichText);
}

RichTextLabel::RichTextLabel() = default;

void RichTextLabel::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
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
    // Markup starts with '<'; text without it is shown as written, copied into the kept string.
    if (richText_ && text_.find('<') != std::string::npos)
        visible_ = RichTextMarkup::StripMarkup(text_);
    else
        visible_.assign(text_);
}

Vec2 RichTextLabel::PreferredSize() const {
    return TextMetrics::Measure(visible_, font_.Get(), fontSize_);
}

Vec2 RichTextLabel::TextOrigin() const {
    const Engine::Rect rect = GetRectTransform().Rect();
    const Vec2 size = PreferredSize();
    const int a = static_cast<int>(alignment_);
    // Columns: left, centre, right; rows: top, middle, bottom.
    const int column = a % 3;
    const int row = a / 3;
    // The fractions share out the spare space: BottomRight (8) gives column 2 and row 2, so fx is
    // 1 and fy is 0, flush right and at the bottom. A block larger than the rectangle makes the
    // spare negative and overhangs it.
    const float fx = static_cast<float>(column) * 0.5f;
    const float fy = 1.0f - static_cast<float>(row) * 0.5f;
    return Vec2(rect.x + (rect.width - size.x) * fx, rect.y + (rect.height - size.y) * fy);
}

}  // namespace Orrery::Engine
