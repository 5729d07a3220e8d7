#pragma once
// Open font faces by file and pixel size, shared by everything that draws or measures text. The
// default font (DejaVu Sans until the game ships its own) serves text that names no font.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "backends/sdl/text/FontFace.h"

namespace Orrery::Engine {
class Font;
}

namespace Orrery::Sdl {

class FontLibrary {
  public:
    /// Fonts named relative to `assetsRoot`; `defaultFont` is opened at once so a missing one stops
    /// start-up (ContentError naming the file).
    FontLibrary(std::filesystem::path assetsRoot, std::filesystem::path defaultFont, int defaultSize = 48);

    const std::filesystem::path& AssetsRoot() const noexcept { return root_; }
    const std::filesystem::path& DefaultFile() const noexcept { return defaultFile_; }
    int DefaultSize() const noexcept { return defaultSize_; }

    /// `file` (relative to the assets root, or absolute) at `pixelSize`, opened on first use. Throws
    /// ContentError naming the file when it cannot be opened.
    FontFace& Get(const std::filesystem::path& file, int pixelSize);
    FontFace& Default() noexcept { return *defaultFace_; }
    FontFace& Default(int pixelSize) { return Get(defaultFile_, pixelSize); }
    /// The face a font asset draws with: its file at its size, the default face for nullptr or a font
    /// without a file. Remembered per asset, so that asking every frame allocates nothing.
    FontFace& For(const Engine::Font* font);

  private:
    struct Resolved {
        FontFace* face = nullptr;
        std::string file;
        int size = 0;
    };
    std::filesystem::path root_;
    std::filesystem::path defaultFile_;
    int defaultSize_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;
    FontFace* defaultFace_ = nullptr;
    std::unordered_map<const Engine::Font*, Resolved> resolved_;
};

}  // namespace Orrery::Sdl
