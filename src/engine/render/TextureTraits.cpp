/*
 * Reads a texture path from JSON, taking null or a string; a rejected value is reported and leaves
 * the texture unchanged.
 */
#include "engine/render/TextureTraits.h"

#include <string_view>

namespace Orrery::Engine {

namespace {
// True when a "/"-separated segment of `path` is "..".
bool ClimbsOut(std::string_view path) noexcept {
    while (!path.empty()) {
        const auto slash = path.find('/');
        // Without a slash, substr takes the whole rest. Only an exact segment counts: "a/../b"
        // matches, "a..b/c" does not.
        if (path.substr(0, slash) == "..") return true;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return false;
}
}  // namespace

void FieldTraits<Texture>::Read(Texture& texture, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_null()) {
        texture.path.clear();
        return;
    }
    if (!j.is_string()) return Detail::TypeError(ctx, "a texture path", j);
    std::string path = j.get<std::string>();
    // Refused before the folder check, which splits on forward slashes only.
    if (path.find('\\') != std::string::npos) {
        ctx.Error("texture path \"" + path + "\" must use forward slashes");
        return;
    }
    if (!path.empty() && (path.front() == '/' || ClimbsOut(path))) {
        ctx.Error("texture path \"" + path + "\" must lie inside the assets folder");
        return;
    }
    texture.path = std::move(path);
}

}  // namespace Orrery::Engine
