#include "engine/audio/IAudioDevice.h"

#include <atomic>

namespace Orrery::Engine {

IAudioDevice::IAudioDevice() noexcept {
    static std::atomic<std::uint32_t> last{0};
    // Incrementing first makes the first serial 1, leaving 0 for the empty voice.
    serial_ = ++last;
}

}  // namespace Orrery::Engine
