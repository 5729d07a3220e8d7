/*
 * Packs a level and its solution into one piece of text that can be pasted or put in a link, and
 * reads it back. Encode brings both JSON texts to canonical form, checks them against the limits,
 * and writes a header and the compressed texts as URL-safe Base64. Decode undoes this in reverse,
 * and its order matters: lengths are checked before unpacking and the checksum before parsing.
 * Encode reports a problem by throwing ContentError, Decode by returning a Problem with a message.
 * Both apply the same limits on code length, text size and object count.
 */
#include "game/sharing/ShareCode.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/CanonicalText.h"
#include "engine/core/Base64Url.h"
#include "engine/core/Crc32.h"
#include "engine/core/Deflate.h"
#include "engine/core/Errors.h"

namespace Orrery::Source {

using Engine::CanonicalText;
using nlohmann::json;

namespace {

// One byte of version, then three 32-bit numbers: the level's length at 1, the solution's at 5 and
// the checksum at 9, so 1 + 3 * 4 = 13.
constexpr std::size_t HeaderBytes = 13;
// The names problems inside a code's texts are reported under.
constexpr std::string_view LevelFile = "shared level";
constexpr std::string_view SolutionFile = "shared solution";
constexpr std::string_view LinkMark = "level=";

// Lowest byte first, whatever the machine's own order: 300 (0x12c) is written as 2c 01 00 00.
void PutUint32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint32_t Uint32At(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Goes from the highest byte down, so 2c 01 00 00 gives 1, then 1 * 256 + 44 = 300. The
    // unsigned cast keeps a byte of 0x80 or more from being sign-extended into the upper bits
    // where char is signed.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

/// Scene objects in an object file's JSON: the object, its children and theirs (an include counts one).
std::uint32_t ObjectsIn(const json& object) {
    // A root with two children, one of them with a child of its own, gives 1 + 1 + 2 = 4. An entry
    // that is not an object still counts as one.
    std::uint32_t count = 1;
    if (!object.is_object()) return count;
    const auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return count;
    for (const json& child : *children)
        count += ObjectsIn(child);
    return count;
}

/// The level's name; a ContentError when the level text is not one object with a name.
std::string NameOf(const json& level) {
    if (!level.is_object() || !level.contains("name") || !level["name"].is_string() ||
        level["name"].get<std::string>().empty())
        throw Engine::ContentError(std::string(LevelFile) + ": /: a level is one object with a name");
    return level["name"].get<std::string>();
}

std::string TooManyObjects(std::uint32_t objects) {
    return std::to_string(objects) + " scene objects, more than the " +
           std::to_string(ShareCode::MaxObjects) + " a shared level may have";
}

bool IsCodeCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

ShareCode::Decoded Refused(ShareCode::Problem problem, std::string message) {
    ShareCode::Decoded decoded;
    decoded.problem = problem;
    decoded.message = std::move(message);
    return decoded;
}

ShareCode::Decoded TooLong(std::size_t characters) {
    return Refused(ShareCode::Problem::TooLarge,
                   "the code is " + std::to_string(characters) + " characters long, more than the " +
                       std::to_string(ShareCode::MaxCodeChars) + " a level code may have");
}

}  // namespace

std::string_view ShareCode::FromFragment(std::string_view fragment) noexcept {
    if (fragment.starts_with("#")) fragment.remove_prefix(1);
    // In "#a=1&level=XY" the parts are "a=1" and "level=XY", which gives "XY". After the last
    // part, at is one past the size, which ends the loop before substr could throw.
    for (std::size_t at = 0; at <= fragment.size();) {
        const std::size_t end = std::min(fragment.find('&', at), fragment.size());
        const std::string_view part = fragment.substr(at, end - at);
        if (part.starts_with(LinkMark)) return part.substr(LinkMark.size());
        at = end + 1;
    }
    return {};
}

std::string ShareCode::NameInSolution(std::string_view solutionText) {
    // With exceptions off, text that does not parse gives a discarded value, which is no object,
    // so the answer is an empty name.
    const json solution = json::parse(solutionText, nullptr, false);
    if (!solution.is_object() || !solution.contains("events") || !solution["events"].is_array()) return {};
    constexpr std::string_view levels = "/Levels/";
    for (const json& step : solution["events"]) {
        if (!step.is_object() || !step.contains("drag") || !step["drag"].is_string()) continue;
        const std::string path = step["drag"].get<std::string>();
        if (!path.starts_with(levels)) return {};
        // For "/Levels/Level 12/Piece" the next slash is at 16, so 16 - 8 = 8 characters are
        // taken: "Level 12". With no further slash the count is huge and substr takes the rest.
        return path.substr(levels.size(), path.find('/', levels.size()) - levels.size());
    }
    return {};
}

std::string ShareCode::Encode(std::string_view levelText, std::string_view solutionText,
                              std::string_view name) {
    std::string level = CanonicalText::Of(levelText, LevelFile);
    const std::string solution = CanonicalText::Of(solutionText, SolutionFile);
    json parsed = json::parse(level);
    // Called for its check alone: after it, parsed is known to be an object, so its name can be
    // compared and set below.
    NameOf(parsed);
    // Renaming comes before the limits and the lengths, as these must be those of the text that is
    // really packed.
    if (!name.empty() && parsed["name"] != name) {
        parsed["name"] = name;
        level = CanonicalText::Write(parsed);
    }
    if (const std::uint32_t objects = ObjectsIn(parsed); objects > MaxObjects)
        throw Engine::ContentError(std::string(LevelFile) + ": /: " + TooManyObjects(objects));
    if (level.size() + solution.size() > MaxTextBytes)
        throw Engine::ContentError(std::string(LevelFile) +
                                   ": /: " + std::to_string(level.size() + solution.size()) +
                                   " bytes with its solution, more than the " + std::to_string(MaxTextBytes) +
                                   " a shared level may have");
    const std::string texts = level + solution;
    std::string bytes;
    bytes += static_cast<char>(Version);
    PutUint32(bytes, static_cast<std::uint32_t>(level.size()));
    PutUint32(bytes, static_cast<std::uint32_t>(solution.size()));
    PutUint32(bytes, Engine::Crc32::Of(texts));
    bytes += Engine::Deflate::Compress(texts);
    std::string code = Engine::Base64Url::Encode(bytes);
    if (code.size() > MaxCodeChars)
        throw Engine::ContentError(std::string(LevelFile) + ": /: its code would be " +
                                   std::to_string(code.size()) + " characters, more than the " +
                                   std::to_string(MaxCodeChars) + " a code may have");
    return code;
}

ShareCode::Decoded ShareCode::Decode(std::string_view given) {
    // A link to the game, or its fragment: the code is the fragment's "level=".
    const std::size_t hash = given.find('#');
    // Text without a # is searched as a whole, so "level=XY" alone works too; a bare code has no
    // such part and stays as given.
    if (const std::string_view linked =
            FromFragment(hash == std::string_view::npos ? given : given.substr(hash));
        !linked.empty())
        given = linked;
    // The length is checked on what was given, before anything is copied (white space may pad a code).
    if (given.size() > MaxCodeChars * 2) return TooLong(given.size());
    std::string code;
    for (const char c : given)
        if (!IsSpace(c)) code += c;
    if (code.empty()) return Refused(Problem::NotACode, "there is no level code here: the text is empty");
    if (code.size() > MaxCodeChars) return TooLong(code.size());
    // Positions in the message count from 1 and leave white space out: in "ab c!" the ! is
    // character 4.
    for (std::size_t i = 0; i < code.size(); ++i)
        if (!IsCodeCharacter(code[i]))
            return Refused(Problem::NotACode, "this is not a level code: character " + std::to_string(i + 1) +
                                                  " is not one a code has (letters, digits, - and _)");
    const std::optional<std::string> bytes = Engine::Base64Url::Decode(code);
    if (!bytes) return Refused(Problem::Damaged, "the code is damaged: it ends in the middle of a character");
    // Guards the fixed offsets read below, the last of which ends at byte 12.
    if (bytes->size() < HeaderBytes)
        return Refused(Problem::Damaged, "the code is damaged: it is too short to hold a level");
    const auto version = static_cast<unsigned char>((*bytes)[0]);
    if (version != Version)
        return Refused(Problem::UnknownVersion,
                       "the code is of format " + std::to_string(version) +
                           ", which this version of the game cannot read (it reads format " +
                           std::to_string(Version) + "); a newer game may");
    const std::uint32_t levelBytes = Uint32At(*bytes, 1), solutionBytes = Uint32At(*bytes, 5);
    // Added in 64 bits, since two 32-bit lengths can wrap: 4294967295 + 2 would otherwise pass as
    // 1.
    const std::uint64_t total = std::uint64_t{levelBytes} + solutionBytes;
    if (total > MaxTextBytes)
        return Refused(Problem::TooLarge, "the code says its level is " + std::to_string(total) +
                                              " bytes, more than the " + std::to_string(MaxTextBytes) +
                                              " a shared level may have");
    const Engine::Deflate::Inflated texts = Engine::Deflate::Inflate(
        std::string_view(*bytes).substr(HeaderBytes), static_cast<std::size_t>(total));
    if (!texts.Ok()) return Refused(Problem::Damaged, "the code is damaged: " + texts.problem);
    // An exact match also means levelBytes is at most the size of the texts, so neither substr
    // below can throw std::out_of_range, which the handlers there do not catch.
    if (texts.bytes.size() != total)
        return Refused(Problem::Damaged, "the code is damaged: it holds " +
                                             std::to_string(texts.bytes.size()) + " bytes where it says " +
                                             std::to_string(total));
    // The checksum is of the uncompressed texts, as in Encode, so it can be compared only after
    // inflating.
    if (Engine::Crc32::Of(texts.bytes) != Uint32At(*bytes, 9))
        return Refused(Problem::Damaged, "the code is damaged: its checksum does not match");

    Decoded decoded;
    json level;
    const std::string_view all(texts.bytes);
    // A matching checksum shows that the texts are the ones packed, not that they are a level, so
    // they are still brought to canonical form, parsed and checked for a name.
    try {
        decoded.level.levelText = CanonicalText::Of(all.substr(0, levelBytes), LevelFile);
        decoded.level.solutionText = CanonicalText::Of(all.substr(levelBytes), SolutionFile);
        level = json::parse(decoded.level.levelText);
        decoded.level.name = NameOf(level);
    } catch (const Engine::ContentError& e) {
        return Refused(Problem::NotALevel,
                       std::string("the code holds no level the game can play: ") + e.what());
    } catch (const json::exception& e) {
        return Refused(Problem::NotALevel, std::string("the code holds no level the game can play: ") +
                                               std::string(LevelFile) + ": /: " + e.what());
    }
    if (const std::uint32_t objects = ObjectsIn(level); objects > MaxObjects)
        return Refused(Problem::TooLarge, "the code's level is too large: " + TooManyObjects(objects));
    return decoded;
}

}  // namespace Orrery::Source
