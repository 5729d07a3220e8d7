/*
 * Checks UTF-8 in one pass over the bytes: the lead byte gives the sequence length, then the code
 * point is assembled and range-checked. Empty text is valid.
 */
#include "engine/storage/Utf8Check.h"

#include <cstddef>
#include <cstdint>

namespace Orrery::Engine {

bool IsValidUtf8(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // Smallest code point that needs this length; the bytes C0 AF decode to 0x2F, below 0x80,
        // and are rejected as overlong.
        std::uint32_t min = 0;
        std::uint32_t code = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = lead & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails here, before its missing bytes are read.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace Orrery::Engine
