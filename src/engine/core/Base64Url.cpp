/*
 * Converts between bytes and six-bit characters by shifting input into a 32-bit accumulator and
 * taking output from its top. In both directions `count` says how many low bits are still pending;
 * older bits above them are masked off or shifted out. Decoding looks characters up in a table
 * inverted from the encoding alphabet, so the two cannot disagree.
 */
#include "engine/core/Base64Url.h"

#include <array>
#include <cstdint>

namespace Orrery::Engine {

namespace {
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Each character's six bits; NotInAlphabet for every other byte.
constexpr std::uint8_t NotInAlphabet = 0xff;
constexpr std::array<std::uint8_t, 256> Values() {
    std::array<std::uint8_t, 256> values{};
    values.fill(NotInAlphabet);
    // Stops at 64 to skip the literal's terminating null, so a zero byte stays NotInAlphabet.
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::uint8_t>(i);
    return values;
}
constexpr std::array<std::uint8_t, 256> ValueOf = Values();
}  // namespace

std::string Base64Url::Encode(std::string_view bytes) {
    std::string text;
    // Rounds 4n/3 up: 1, 2 and 3 bytes give 2, 3 and 4 characters.
    text.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
        count += 8;
        while (count >= 6) {
            count -= 6;
            text += Alphabet[(bits >> count) & 63];
        }
    }
    // Two or four leftover bits are moved to the top of a last character, zeros below: the byte
    // 0xff gives "_w".
    if (count > 0) text += Alphabet[(bits << (6 - count)) & 63];
    return text;
}

std::optional<std::string> Base64Url::Decode(std::string_view text) {
    // A lone last character carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const std::uint8_t value = ValueOf[static_cast<unsigned char>(c)];
        if (value == NotInAlphabet) return std::nullopt;
        bits = (bits << 6) | value;
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xff);
        }
    }
    // The bits left over are padding, zero in every encoding.
    if ((bits & ((1u << count) - 1)) != 0) return std::nullopt;
    return bytes;
}

}  // namespace Orrery::Engine
