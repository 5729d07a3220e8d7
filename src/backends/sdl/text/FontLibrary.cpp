/*
 * Maps font assets and file names to open faces, opening each combination of path and pixel size
 * once. For remembers the answer per asset and goes to Get only when the asset is new or has
 * changed; Get owns the faces, and the other pointers merely refer to them.
 */
#include "backends/sdl/text/FontLibrary.h"

#include "engine/ui/Font.h"

namespace Orrery::Sdl {

FontLibrary::FontLibrary(std::filesystem::path assetsRoot, std::filesystem::path defaultFont, int defaultSize)
    : root_(std::move(assetsRoot)), defaultFile_(std::move(defaultFont)), defaultSize_(defaultSize) {
    defaultFace_ = &Get(defaultFile_, defaultSize_);
}

FontFace& FontLibrary::For(const Engine::Font* font) {
    if (!font || font->File().empty()) return *defaultFace_;
    // If Get throws for a new asset, this entry keeps a null face and the next call tries again.
    Resolved& r = resolved_[font];
    // An asset whose file or size changed since is looked up again.
    if (!r.face || r.size != font->Size() || r.file != font->File()) {
        r.face = &Get(font->File(), font->Size());
        r.file = font->File();
        r.size = font->Size();
    }
    return *r.face;
}

FontFace& FontLibrary::Get(const std::filesystem::path& file, int pixelSize) {
    const std::filesystem::path path = file.is_absolute() ? file : root_ / file;
    auto key = std::make_pair(path.string(), pixelSize);
    if (auto it = faces_.find(key); it != faces_.end()) return *it->second;
    auto face = std::make_unique<FontFace>(path, pixelSize);
    // Faces are held by pointer, so their addresses stay fixed as the map grows.
    return *faces_.emplace(std::move(key), std::move(face)).first->second;
}

}  // namespace Orrery::Sdl
