#pragma once
// A text label with simple markup: <b>, <i>, <u>, <s>, <color=...>, <size=...>, <alpha=...>, <mark=...>,
// <sub>, <sup> and their closing tags style the text, <br> breaks the line; any other '<' is shown as
// written. The visible text (markup removed) is what is measured and drawn; line feeds break lines. The
// text's colour is the graphic's colour.

#include <string>
#include <string_view>

#include "engine/core/ChangeStamp.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace Orrery::Engine {

class Font;

/// Where the text block sits in the label's rectangle.
enum class TextAlignment {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

class RichTextLabel : public Graphic {
    ORRERY_TYPE(RichTextLabel, Graphic)

    RichTextLabel();

    /// The text as written, markup included.
    const std::string& Text() const noexcept { return text_; }
    /// Copies `text` into the label's own string, which keeps its capacity: a label whose text changes
    /// every few frames (a clock) allocates nothing once it has held its longest text.
    void SetText(std::string_view text);
    /// The font, or nullptr for the backend's default font (or when the asset is gone).
    Font* GetFont() const noexcept;
    void SetFont(Font* font) noexcept;
    /// Glyph size in canvas units. Negative values count as 0.
    float FontSize() const noexcept { return fontSize_; }
    void SetFontSize(float size) noexcept;
    TextAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TextAlignment alignment) noexcept { ChangeStamp::Assign(alignment_, alignment); }
    /// Whether markup is read (off: every character is shown as written).
    bool RichText() const noexcept { return richText_; }
    void SetRichText(bool value);

    /// The text without markup.
    const std::string& VisibleText() const noexcept { return visible_; }
    /// Size of the visible text with the installed text measurer, canvas units.
    Vec2 PreferredSize() const;
    float PreferredWidth() const { return PreferredSize().x; }
    float PreferredHeight() const { return PreferredSize().y; }
    /// Lower-left corner of the text block inside the rectangle (local space), by the alignment.
    Vec2 TextOrigin() const;

  private:
    void Refresh();

    std::string text_;
    Handle<Font> font_;
    float fontSize_ = 36.0f;
    TextAlignment alignment_ = TextAlignment::TopLeft;
    bool richText_ = true;
    std::string visible_;
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::TextAlignment, {"TopLeft", 0}, {"Top", 1}, {"TopRight", 2}, {"Left", 3},
                  {"Center", 4}, {"Right", 5}, {"BottomLeft", 6}, {"Bottom", 7}, {"BottomRight", 8})
