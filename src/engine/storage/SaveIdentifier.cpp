/*
 * Splits "file?tag=tag" identifiers and checks the file part, so that a parsed identifier holds a
 * non-empty tag and a plain file name. Errors quote the input through Quoted.
 */
#include "engine/storage/SaveIdentifier.h"

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {
constexpr std::string_view tagMarker = "?tag=";

// Quotes a name for a message, with control characters (a NUL, for one) made visible.
std::string Quoted(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Plain char may be signed, which would make UTF-8 bytes negative and thus less than 0x20.
        // As unsigned they are copied unchanged, while a tab (0x09) becomes \x09.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 0x0F];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}
}  // namespace

void ValidateFileName(std::string_view file) {
    const char* problem = nullptr;
    for (const char c : file) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') {
            problem = "contains a path separator";
            break;
        }
        if (u < 0x20 || u == 0x7F) {
            problem = "contains a control character";
            break;
        }
    }
    // Emptiness is tested first because front() needs at least one character. A problem found by
    // the loop takes precedence over a leading dot.
    if (file.empty()) {
        problem = "is empty";
    } else if (!problem && file.front() == '.') {
        problem = "starts with \".\"";
    }
    if (problem) {
        throw StorageError("save file name " + Quoted(file) + " " + problem +
                           ": a save file must be a plain name inside the save directory");
    }
}

SaveIdentifier SaveIdentifier::Parse(std::string_view identifier) {
    const std::size_t marker = identifier.find(tagMarker);
    if (marker == std::string_view::npos) {
        throw StorageError("save identifier " + Quoted(identifier) +
                           " has no \"?tag=\" (expected \"file?tag=tag\")");
    }
    // With "a?tag=b?tag=c" the marker is at 1, so the file is "a" and the tag starts at 1 + 5 = 6:
    // "b?tag=c".
    SaveIdentifier result{std::string(identifier.substr(0, marker)),
                          std::string(identifier.substr(marker + tagMarker.size()))};
    if (result.tag.empty()) throw StorageError("save identifier " + Quoted(identifier) + " has an empty tag");
    ValidateFileName(result.file);
    return result;
}

}  // namespace Orrery::Engine
