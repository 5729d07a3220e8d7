#pragma once
// Reads a rich text label's markup into styled runs for drawing: <b>, <i>, <u>, <s>, <color=...>,
// <size=...>, <alpha=...>, <mark=...>, <sub>, <sup> and their closing tags, <br> and line feeds as line
// breaks. It recognises exactly the tags the label strips for measuring (a '<' that starts none is
// text); a tag whose value cannot be read still counts as a tag and leaves its style unchanged, so the
// drawn text is always the measured text. Values:
//   color, mark: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name (black, blue, green, orange, purple,
//                red, white, yellow), optionally in double quotes;
//   alpha:       "#AA";
//   size:        canvas units ("40"), a percentage of the label's size ("150%"), a change ("+8", "-4")
//                or a multiple of the label's size ("1.5em"); kept within 0 to maxSize.
// Allocation-free: runs are views into the text, nesting is kept in fixed stacks (deeper nesting than
// they hold is counted and closes correctly, without restoring styles beyond the depth).

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"

namespace Orrery::Sdl {

struct TextStyle {
    /// Linear RGBA; the label's colour to begin with.
    Engine::Vec4 color{1.0f};
    /// Glyph size in canvas units (before sub- or superscript).
    float size = 36.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    /// Highlight behind the text; alpha 0 for none.
    Engine::Vec4 mark{0.0f};
    /// Below 0 subscript, above 0 superscript.
    int script = 0;
};

class MarkupReader {
  public:
    /// The largest glyph size markup can ask for, in canvas units (a glyph atlas must hold one glyph).
    static constexpr float maxSize = 1000.0f;

    enum class Kind { Text, LineBreak, End };
    struct Piece {
        Kind kind = Kind::End;
        /// For Text: the characters of the run (no markup, no line feeds).
        std::string_view text;
        /// For Text: its style (valid until the next call).
        const TextStyle* style = nullptr;
    };

    /// `rich` false reads every character as text (line feeds still break lines).
    MarkupReader(std::string_view text, bool rich, const TextStyle& base) noexcept;

    /// The next run or line break, End when the text is used up.
    Piece Next() noexcept;

    /// Parses a colour value; false (and `out` unchanged) when it is not one.
    static bool ParseColor(std::string_view value, Engine::Vec4& out) noexcept;

  private:
    template <class T>
    struct Stack {
        static constexpr int Depth = 8;
        std::array<T, Depth> items{};
        int count = 0;
        void Push(const T& value) noexcept {
            if (count < Depth) items[static_cast<std::size_t>(count)] = value;
            ++count;
        }
        /// The value to go back to, or false when nothing is open (or it lay beyond the depth).
        bool Pop(T& out) noexcept {
            if (count == 0) return false;
            --count;
            if (count >= Depth) return false;
            out = items[static_cast<std::size_t>(count)];
            return true;
        }
    };

    /// Length of the tag starting at `i` (text[i] == '<'), or 0 when none starts there.
    std::size_t TagAt(std::size_t i, bool& lineBreak) const noexcept;
    void Apply(std::string_view inner) noexcept;

    std::string_view text_;
    bool rich_;
    std::size_t pos_ = 0;
    TextStyle base_, style_;
    int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0, script_ = 0;
    Stack<Engine::Vec4> colors_, marks_;
    Stack<float> alphas_, sizes_;
};

}  // namespace Orrery::Sdl
