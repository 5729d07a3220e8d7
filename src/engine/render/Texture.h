#pragma once
// A texture as content names it: the image file a sprite or material draws from. The renderer loads
// and caches the image by path; nothing here touches pixels.

#include <string>

namespace Orrery::Engine {

struct Texture {
    /// Image file relative to the assets folder, forward slashes ("sprites/arrow.png"); empty for none.
    std::string path;

    bool Empty() const noexcept { return path.empty(); }
    friend bool operator==(const Texture&, const Texture&) = default;
};

}  // namespace Orrery::Engine
