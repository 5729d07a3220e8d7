/*
 * Creates random GUIDs and converts GUIDs to and from text. NewGuid fills 16 bytes from the
 * kernel, through getrandom or else /dev/urandom, and then overwrites the version and variant
 * bits. Parse builds on TryParse and adds only the exception and its message.
 */
#include "engine/core/Guid.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {

// Fills `out` from /dev/urandom; used only where getrandom(2) does not exist.
void ReadUrandom(std::uint8_t* out, std::size_t size) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EngineError(std::string("Guid::NewGuid: cannot open /dev/urandom: ") + std::strerror(errno));
    std::size_t done = 0;
    // A read may return fewer bytes than asked for, so the loop goes on from `done` until the
    // buffer is full.
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // The error is saved before close, which may change errno. A read of 0 bytes sets no
            // errno, so EIO stands in for it.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw EngineError(std::string("Guid::NewGuid: cannot read /dev/urandom: ") +
                              std::strerror(error));
        }
    }
    ::close(fd);
}

void FillRandom(std::uint8_t* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::getrandom(out + done, size - done, 0);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
        } else if (errno == EINTR) {
            continue;
        } else if (errno == ENOSYS) {
            // Only the part still missing is read from the device.
            ReadUrandom(out + done, size - done);
            return;
        } else {
            throw EngineError(std::string("Guid::NewGuid: getrandom failed: ") + std::strerror(errno));
        }
    }
}

int HexValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::NewGuid() {
    Bytes bytes;
    FillRandom(bytes.data(), bytes.size());
    // Keeps the low four bits and sets the high four: 0xF3 becomes 0x43.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Keeps the low six bits: 0xE5 becomes 0xA5.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) noexcept {
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) return std::nullopt;
    // Must start as zeros, because the digits are merged in with OR.
    Bytes bytes{};
    std::size_t digit = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // These are positions in the text, while `digit` counts hexadecimal digits only. Skipping
        // four of 36 characters leaves 32 digits, so `digit / 2` stays within 0..15.
        if (hyphenated && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (c != '-') return std::nullopt;
            continue;
        }
        const int v = HexValue(c);
        if (v < 0) return std::nullopt;
        // An even digit fills the high half and an odd one the low half: "3f" gives 0x30, then
        // 0x3F.
        bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] | (digit % 2 == 0 ? v << 4 : v));
        ++digit;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    if (auto guid = TryParse(text)) return *guid;
    // Long input is cut short so a hostile text cannot flood the log.
    const std::string shown = text.size() <= 64 ? std::string(text) : std::string(text.substr(0, 64)) + "...";
    throw FormatError("not a GUID: \"" + shown +
                      "\" (expected 32 hexadecimal digits, optionally grouped 8-4-4-4-12 with hyphens)");
}

std::string Guid::ToString(GuidFormat format) const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Byte positions, two digits each: a hyphen before byte 4 follows eight digits.
        if (format == GuidFormat::Hyphenated && (i == 4 || i == 6 || i == 8 || i == 10)) text.push_back('-');
        text.push_back(digits[bytes_[i] >> 4]);
        text.push_back(digits[bytes_[i] & 0x0F]);
    }
    return text;
}

}  // namespace Orrery::Engine
