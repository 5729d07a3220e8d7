#pragma once
// Reading UTF-8 one code point at a time, for text drawing and measuring. Malformed bytes read as
// U+FFFD and are skipped one at a time, so no input stops the loop.

#include <cstddef>
#include <string_view>

namespace Orrery::Sdl {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

/// The code point starting at `text[i]`; advances `i` past it. `i` must be inside `text`.
inline char32_t NextCodePoint(std::string_view text, std::size_t& i) noexcept {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07u;
    } else {
        ++i;
        return ReplacementCharacter;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return ReplacementCharacter;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(i + static_cast<std::size_t>(k));
        if ((c & 0xC0) != 0x80) {
            ++i;
            return ReplacementCharacter;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

}  // namespace Orrery::Sdl
