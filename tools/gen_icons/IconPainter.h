#pragma once
// The game's icon, drawn from the colours of its first level: a rounded tile of sky around a walled
// floor, a force field whose arrow points a red ball toward the receiver. Shapes are sampled several
// times per pixel, so small sizes stay smooth; the same palette always gives the same pixels.

#include <vector>

#include "engine/core/Math.h"

namespace Orrery::Tools {

/// The colours the icon is drawn in (the game's materials, alpha included).
struct IconPalette {
    Engine::Color skyTop, skyBottom, floor, wall;
    Engine::Color field, fieldEdge, fieldArrow;
    Engine::Color receiver, receiverRim, ball;
};

class IconPainter {
  public:
    /// The icon as `size` × `size` RGBA pixels (not premultiplied), rows from the top.
    static std::vector<unsigned char> Paint(const IconPalette& palette, int size);
};

}  // namespace Orrery::Tools
