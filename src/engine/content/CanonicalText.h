#pragma once
// The canonical text of an object file (a level, a part, a template): one way of writing what the
// loader reads, so that two files that load the same objects from the same values are the same bytes.
// Level data that travels (shared levels, generated and daily levels) is written in it, and hashes and
// checksums are taken over it.
//
//   - scene objects (the root, each child) are blocks of their own, one member a line, in the order
//     name, tag, layer, active, transform, components, children; an include stays an include;
//   - a transform and each component is one line: "type" first, then its members in name order (a
//     transform's position, rotation and scale first); records inside them in name order too;
//   - a whole number is written without a fraction ("3", also for 3.0 and -0.0); any other number as
//     the shortest decimal that reads back as the same float, as float fields do (a value no float
//     holds exactly keeps the shortest decimal of its double);
//   - two spaces of indent, ", " and ": " between members, "\n" at the end.
//
// The writer is pure: the same JSON gives the same bytes in every build (no locale, no library float
// printing that differs between platforms), and canonical text written again is unchanged.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Orrery::Engine {

class CanonicalText {
  public:
    CanonicalText() = delete;

    /// The canonical text of `object`, the JSON of an object file.
    static std::string Write(const nlohmann::json& object);
    /// Reads `text`, the content of the file `file`, and writes it canonically. A ContentError with every
    /// problem ("file: /pointer: message") when it is not JSON or repeats a key.
    static std::string Of(std::string_view text, std::string_view file);
    /// The number as the canonical text writes it.
    static std::string Number(double value);
    /// A 64-bit hash of text (FNV-1a), for telling canonical texts apart.
    static std::uint64_t Hash(std::string_view text) noexcept;
    /// A hash as 16 lower-case hex digits.
    static std::string HashText(std::uint64_t hash);
};

}  // namespace Orrery::Engine
