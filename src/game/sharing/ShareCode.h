#pragma once
// A level as a code: compact text that goes into a link, a chat message or the clipboard and holds the
// whole level with its solution, so that no server is needed to share one. The code is Base64Url of:
//
//   byte 0       the format version (1)
//   bytes 1-4    the level text's length in bytes, little-endian
//   bytes 5-8    the solution text's length
//   bytes 9-12   the CRC-32 of the level text followed by the solution text
//   the rest     the two texts, one after the other, as one raw DEFLATE stream
//
// Both texts are the canonical text of their files (CanonicalText), so a level has one code, the same
// in every build. Reading a code checks its size, version, stream and checksum, and that it holds a
// level within the bounds below, before it allocates for the texts; whether the solution wins is
// for the caller to prove (the code carries it so that it can be).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orrery::Source {

/// A level and its solution script, each the canonical text of its file.
struct SharedLevel {
    std::string levelText;
    std::string solutionText;
    /// The level object's name, which its solution's drags name ("/Levels/<name>/...").
    std::string name;
};

class ShareCode {
  public:
    ShareCode() = delete;

    static constexpr std::uint8_t Version = 1;
    /// Characters of a code (64 KiB): some ten times the largest shipped level's code.
    static constexpr std::size_t MaxCodeChars = std::size_t{64} << 10;
    /// Bytes of the level and solution texts together (1 MiB: eight times the largest shipped level).
    static constexpr std::uint32_t MaxTextBytes = std::uint32_t{1} << 20;
    /// Scene objects of a shared level, its own and its includes (ten times the largest shipped level's).
    static constexpr std::uint32_t MaxObjects = 2000;

    enum class Problem { None, NotACode, Damaged, TooLarge, UnknownVersion, NotALevel };
    struct Decoded {
        SharedLevel level;
        Problem problem = Problem::None;
        /// What is wrong with the code, as a player or a designer reads it; empty when it is good.
        std::string message;
        bool Ok() const noexcept { return problem == Problem::None; }
    };

    /// The code of a level file's text and its solution's, each written canonically first. `name` is the
    /// name the level is played under, which its solution's drags name: a shipped level's file is named
    /// by the include that puts it in the game's scene ("Level 7"), and the code's level carries that
    /// name. Empty: the level's own. A ContentError ("shared level: /pointer: message") when either text
    /// is not an object file, the level is not one object with a name, or the two are larger than a
    /// code may hold.
    static std::string Encode(std::string_view levelText, std::string_view solutionText,
                              std::string_view name = {});

    /// The name a solution's first drag plays its level under ("/Levels/Level 7/..." → "Level 7"), or
    /// "" when it has none.
    static std::string NameInSolution(std::string_view solutionText);

    /// Reads a code. It may be given as a link to the game ("...#level=CODE") and may be broken over
    /// lines or spaced: white space is left out.
    static Decoded Decode(std::string_view code);

    /// The code in a link's fragment ("level=CODE"), or "" when the fragment holds none.
    static std::string_view FromFragment(std::string_view fragment) noexcept;
};

}  // namespace Orrery::Source
