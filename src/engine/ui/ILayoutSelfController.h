#pragma once
// A component that sets its own node's rectangle (a fitter). The UI layout pass calls it when the
// node's rectangle or a parent's rectangle changed, or when the node was marked for rebuild.

namespace Orrery::Engine {

class ILayoutSelfController {
  public:
    virtual ~ILayoutSelfController() = default;
    /// First call of a rebuild: set widths.
    virtual void SetLayoutHorizontal() = 0;
    /// Second call of a rebuild, right after SetLayoutHorizontal: set heights.
    virtual void SetLayoutVertical() = 0;
};

}  // namespace Orrery::Engine
