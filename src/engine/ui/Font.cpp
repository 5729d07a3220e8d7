/*
 * Registers the font's serialized fields and validates its glyph size.
 */
#include "engine/ui/Font.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Font, "Orrery.Engine.Font") {
    type.Field("file", &Font::file_);
    type.Property("size", &Font::Size, &Font::SetSize);
}

// A rejected size leaves the old one in place; the message falls back to the file name when the
// asset has no path.
void Font::SetSize(int pixels) {
    if (pixels <= 0)
        throw EngineError("font " + (Path().empty() ? file_ : Path()) + ": size " + std::to_string(pixels) +
                          " is not positive");
    size_ = pixels;
}

}  // namespace Orrery::Engine
