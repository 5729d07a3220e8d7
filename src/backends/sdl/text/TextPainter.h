#pragma once
// Turns text into glyph instances: one textured quad per inked glyph, placed along a baseline with the
// face's advances and kerning.

#include <string_view>

#include "backends/sdl/render/InstanceBatches.h"
#include "backends/sdl/text/GlyphAtlas.h"

namespace Orrery::Sdl {

/// The instance of one glyph drawn with its pen at `pen`, scaled by `scale`.
Instance GlyphInstance(const GlyphAtlas::Glyph& glyph, Engine::Vec2 pen, float scale,
                       Engine::Vec4 color) noexcept;

/// Adds one line of UTF-8 text with the left end of its baseline at `pen` (pixels), glyphs scaled by
/// `scale` from the face's pixel size. Returns the line's width in pixels.
float AddTextLine(InstanceBatches& out, GlyphAtlas& atlas, std::string_view utf8, Engine::Vec2 pen,
                  float scale, Engine::Vec4 color);

}  // namespace Orrery::Sdl
