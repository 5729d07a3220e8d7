#pragma once
// The running App's text measurer (engine/app/Devices.h) and the size of multi-line text. Main thread
// only.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/ITextMeasurer.h"

namespace Orrery::Engine {

class App;

class TextMetrics {
  public:
    /// The running App's measurer. Throws EngineError when no App is running.
    static const ITextMeasurer& Measurer();
    /// Width of the widest line and height of all lines of plain text split at line feeds; (0, 0) for
    /// empty text.
    static Vec2 Measure(std::string_view text, const Font* font, float size);

  private:
    friend class App;
    /// Makes `measurer` the engine's (nullptr: none) and returns the one it replaces.
    static const ITextMeasurer* Install(const ITextMeasurer* measurer) noexcept;
};

}  // namespace Orrery::Engine
