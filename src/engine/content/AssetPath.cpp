/*
 * Judges the text of an asset path without touching the disk, giving the first broken rule as a
 * message, and turns folder names into prefixes.
 */
#include "engine/content/AssetPath.h"

namespace Orrery::Engine {

std::string AssetPath::Problem(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "a NUL character is not allowed";
    if (path.find('\\') != std::string_view::npos) return "a backslash is not allowed (use \"/\")";
    if (path.front() == '/')
        return "an absolute path is not allowed (paths are relative to the assets folder)";
    // Catches "C:/a" and "C:a" alike, whatever the first character is.
    if (path.size() >= 2 && path[1] == ':') return "a drive letter is not allowed";
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        const std::string_view segment =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Splitting "a//b" or "a/" yields an empty segment, so doubled and trailing slashes both
        // fail here.
        if (segment.empty()) return "an empty path segment is not allowed";
        if (segment == "..") return "\"..\" is not allowed (paths stay inside the assets folder)";
        if (segment == ".") return "\".\" is not allowed";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

std::string AssetPath::AsFolder(std::string_view path) {
    std::string folder(path);
    // Adds no second slash, and leaves "" alone since "/" would be absolute.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace Orrery::Engine
