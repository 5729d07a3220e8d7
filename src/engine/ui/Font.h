#pragma once
// A font asset: a TrueType file and the pixel size glyphs are rendered at. Labels draw and measure their
// text with it; each label scales it to its own font size.

#include <string>

#include "engine/core/Asset.h"

namespace Orrery::Engine {

class Font : public Asset {
    ORRERY_TYPE(Font, Asset)

    Font() = default;

    /// The TrueType file, relative to the assets folder ("Fonts/DejaVuSans.ttf").
    const std::string& File() const noexcept { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }
    /// Rendering size in pixels. Throws EngineError unless positive.
    int Size() const noexcept { return size_; }
    void SetSize(int pixels);

  private:
    std::string file_;
    int size_ = 48;
};

}  // namespace Orrery::Engine
