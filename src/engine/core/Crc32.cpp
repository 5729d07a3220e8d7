/*
 * Computes a CRC-32 one byte at a time from a 256-entry table built at compile time, so it needs
 * no setup call.
 */
#include "engine/core/Crc32.h"

#include <array>

namespace Orrery::Engine {

namespace {
constexpr std::array<std::uint32_t, 256> Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> CrcTable = Table();
}  // namespace

std::uint32_t Crc32::Of(std::string_view data) noexcept {
    // Starting from all ones makes leading zero bytes change the result; empty data gives 0.
    std::uint32_t crc = 0xffffffffu;
    for (const char c : data)
        crc = CrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

}  // namespace Orrery::Engine
