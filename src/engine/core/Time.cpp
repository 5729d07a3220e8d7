/*
 * Holds the single clock behind the Time facade, created on first use.
 */
#include "engine/core/Time.h"

namespace Orrery::Engine {
Clock& Time::Main() noexcept {
    static Clock clock;
    return clock;
}
}  // namespace Orrery::Engine
