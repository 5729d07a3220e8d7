#pragma once
// 128-bit globally unique identifiers: random ones (RFC 4122 version 4) and their text forms.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orrery::Engine {

/// Text forms of a GUID.
enum class GuidFormat : std::uint8_t {
    Hyphenated,  ///< 32 lowercase hexadecimal digits grouped 8-4-4-4-12 with "-" (the standard form).
    Digits,      ///< 32 lowercase hexadecimal digits, nothing else.
};

/// A 128-bit value, stored as 16 bytes in the order of its text form. The default value is all zeros.
class Guid {
  public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Guid() noexcept = default;
    explicit constexpr Guid(const Bytes& bytes) noexcept : bytes_(bytes) {}

    /// A new random GUID (version 4, RFC 4122 variant) from the operating system's random source.
    /// Throws EngineError when no random source can be read; never falls back to a weak generator.
    static Guid NewGuid();

    /// Parses 32 hexadecimal digits, either case, either bare or with hyphens after digits 8, 12, 16
    /// and 20. Throws FormatError naming the text otherwise.
    static Guid Parse(std::string_view text);
    /// As Parse, but yields nothing instead of throwing.
    static std::optional<Guid> TryParse(std::string_view text) noexcept;

    std::string ToString(GuidFormat format = GuidFormat::Hyphenated) const;

    const Bytes& Value() const noexcept { return bytes_; }
    /// The version field (4 for NewGuid).
    int Version() const noexcept { return bytes_[6] >> 4; }
    /// True for the RFC 4122 variant (bits 10xx in byte 8).
    bool IsRfc4122Variant() const noexcept { return (bytes_[8] & 0xC0) == 0x80; }
    bool IsEmpty() const noexcept { return *this == Guid(); }
    /// 64-bit FNV-1a over the bytes: the same value on every build (std::hash takes it, cut to size_t).
    constexpr std::uint64_t Hash() const noexcept {
        std::uint64_t h = 14695981039346656037ull;
        for (const std::uint8_t b : bytes_)
            h = (h ^ b) * 1099511628211ull;
        return h;
    }

    /// Byte by byte, in the order of the text form. Written out because the web build's standard
    /// library has no <=> for std::array, which would leave a defaulted one deleted.
    friend constexpr std::strong_ordering operator<=>(const Guid& a, const Guid& b) noexcept {
        for (std::size_t i = 0; i < a.bytes_.size(); ++i)
            if (a.bytes_[i] != b.bytes_[i])
                return a.bytes_[i] < b.bytes_[i] ? std::strong_ordering::less : std::strong_ordering::greater;
        return std::strong_ordering::equal;
    }
    friend constexpr bool operator==(const Guid&, const Guid&) noexcept = default;

  private:
    Bytes bytes_{};
};

}  // namespace Orrery::Engine

template <>
struct std::hash<Orrery::Engine::Guid> {
    std::size_t operator()(const Orrery::Engine::Guid& guid) const noexcept {
        return static_cast<std::size_t>(guid.Hash());
    }
};
