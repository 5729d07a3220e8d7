/*
 * Holds the one input state that all static accessors share.
 */
#include "engine/input/Input.h"

namespace Orrery::Engine {
InputState& Input::State() noexcept {
    static InputState state;
    return state;
}
}  // namespace Orrery::Engine
