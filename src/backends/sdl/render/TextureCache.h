#pragma once
// GPU textures loaded from image files (PNG, JPEG, … through stb_image), cached by the path content
// names them with. Images are turned upright on upload so that texture coordinate (0, 0) is the image's
// bottom-left corner, as sprite offsets count it. Lives as long as the renderer (and its GL context).

#include <filesystem>
#include <string>
#include <unordered_map>

#include "backends/sdl/gl/GlApi.h"

namespace Orrery::Sdl {

struct GlTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

class TextureCache {
  public:
    /// `assetsRoot`: the folder texture paths are relative to.
    TextureCache(const GlApi& gl, std::filesystem::path assetsRoot);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of `path` (relative to the assets root), loaded on first use. Throws ContentError
    /// naming the file when it is missing or not an image.
    const GlTexture& Get(const std::string& path);

  private:
    const GlApi* gl_;
    std::filesystem::path root_;
    std::unordered_map<std::string, GlTexture> textures_;
};

}  // namespace Orrery::Sdl
