#pragma once
// The installed text measurer and the size of multi-line text. Main thread only.

#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/ITextMeasurer.h"

namespace Orrery::Engine {

class TextMetrics {
  public:
    /// The installed measurer (the headless one when none is installed).
    static const ITextMeasurer& Measurer() noexcept;
    /// Installs a measurer for the rest of the run; nullptr goes back to the headless one.
    static void Install(std::unique_ptr<ITextMeasurer> measurer) noexcept;
    /// Width of the widest line and height of all lines of plain text split at line feeds; (0, 0) for
    /// empty text.
    static Vec2 Measure(std::string_view text, const Font* font, float size);
};

}  // namespace Orrery::Engine
