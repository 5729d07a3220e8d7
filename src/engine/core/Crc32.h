#pragma once
// CRC-32 (the polynomial of zlib, gzip and PNG): a checksum that catches every burst of damage up to 32
// bits and almost all others, for data that travels outside the game (a shared level's code).

#include <cstdint>
#include <string_view>

namespace Orrery::Engine {

class Crc32 {
  public:
    Crc32() = delete;
    /// The CRC-32 of `data` ("123456789" gives 0xcbf43926).
    static std::uint32_t Of(std::string_view data) noexcept;
};

}  // namespace Orrery::Engine
