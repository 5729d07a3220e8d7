// Rich text markup: any text reads into runs whose characters are exactly the text a label measures
// (markup stripped, line breaks kept), with sizes within their bounds and finite colours.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backends/sdl/text/MarkupReader.h"
#include "engine/ui/RichTextMarkup.h"

using Orrery::Sdl::MarkupReader;

namespace {

bool Finite(const Orrery::Engine::Vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

/// The runs' characters, line breaks as line feeds; aborts on a style out of bounds.
std::string Drawn(std::string_view text, bool rich) {
    Orrery::Sdl::TextStyle base;
    MarkupReader reader(text, rich, base);
    std::string drawn;
    for (MarkupReader::Piece p = reader.Next(); p.kind != MarkupReader::Kind::End; p = reader.Next()) {
        if (p.kind == MarkupReader::Kind::LineBreak) {
            drawn += '\n';
            continue;
        }
        const Orrery::Sdl::TextStyle& s = *p.style;
        if (!(s.size >= 0.0f && s.size <= MarkupReader::maxSize) || !Finite(s.color) || !Finite(s.mark))
            std::abort();
        drawn += p.text;
    }
    return drawn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Drawn(text, true) != Orrery::Engine::RichTextMarkup::StripMarkup(text)) std::abort();
    if (Drawn(text, false) != text) std::abort();
    return 0;
}
