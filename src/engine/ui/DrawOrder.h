#pragma once
// The order in which graphics are drawn, bottom first; the pointer hits the topmost. Screen-space
// overlay trees draw above all others; then sorting canvases (roots and nested canvases with override
// sorting) by sorting order, ties by tree order; within one sorting canvas, tree order (pre-order:
// parents below their children, later siblings above earlier ones).

namespace Orrery::Engine {

class Graphic;
class Transform;

class DrawOrder {
  public:
    /// Negative when `a` draws below `b`, positive above, 0 for the same node. Both must be in a canvas.
    static int Compare(const Graphic& a, const Graphic& b) noexcept;
    /// Pre-order comparison of two nodes of one scene: negative when `a` comes first.
    static int CompareTreeOrder(const Transform& a, const Transform& b) noexcept;
};

}  // namespace Orrery::Engine
