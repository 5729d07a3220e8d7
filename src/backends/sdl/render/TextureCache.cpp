/*
 * Decodes image files into mipmapped RGBA8 textures on demand and returns references to the stored
 * records. A request first looks in the map; on a miss the file is decoded, its rows are reversed,
 * and the texture is uploaded and recorded. A failed decode throws before a texture is made, so a
 * bad file leaves no entry. The destructor deletes the textures through the same entry points, so
 * the context must still be there.
 */
#include "backends/sdl/render/TextureCache.h"

#include <stb_image.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Errors.h"

namespace Orrery::Sdl {

TextureCache::TextureCache(const GlApi& gl, std::filesystem::path assetsRoot)
    : gl_(&gl), root_(std::move(assetsRoot)) {}

TextureCache::~TextureCache() {
    for (auto& [path, texture] : textures_)
        gl_->DeleteTextures(1, &texture.id);
}

// The key is the path string as given, so two spellings of one file load two textures.
const GlTexture& TextureCache::Get(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;

    const std::filesystem::path file = root_ / path;
    int w = 0, h = 0, channels = 0;
    // The 4 makes stb_image deliver four channels whatever the file holds; `channels` only reports
    // the file's own count.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.string().c_str(), &w, &h, &channels, 4),
                                                     &stbi_image_free);
    if (!pixels)
        throw Engine::ContentError(file.string() + ": cannot load the image (" + stbi_failure_reason() + ")");

    // Rows from the bottom, as GL counts them.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<unsigned char> upright(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(upright.data() + row * static_cast<std::size_t>(y),
                    pixels.get() + row * static_cast<std::size_t>(h - 1 - y), row);

    GlTexture texture{0, w, h};
    gl_->GenTextures(1, &texture.id);
    gl_->BindTexture(GL_TEXTURE_2D, texture.id);
    gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, upright.data());
    gl_->GenerateMipmap(GL_TEXTURE_2D);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // References to map elements survive later insertions, so callers may keep them while the
    // cache lives.
    return textures_.emplace(path, texture).first->second;
}

}  // namespace Orrery::Sdl
