#include "ReplayPlatform.h"

namespace Orrery::Desktop {

bool ReplayPlatform::Poll(Engine::InputState& input, Engine::ScreenState& screen) {
    const bool open = inner_->Poll(input, screen);
    // The headless pointer reports its own screen too; only its pointer is taken.
    Engine::ScreenState ignored = screen;
    ignored.orientationRequested = false;
    pointer_.Poll(scripted_, ignored);
    input.pointer = scripted_.pointer;
    return open;
}

}  // namespace Orrery::Desktop
