#include "backends/sdl/gl/FrameThrottle.h"

namespace Orrery::Sdl {

FrameThrottle::~FrameThrottle() {
    for (GLsync fence : fences_)
        if (fence) gl_.DeleteSync(fence);
}

void FrameThrottle::EndFrame() {
    fences_[next_] = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    next_ = (next_ + 1) % fences_.size();
    // The slot to be filled next holds the oldest frame still tracked.
    if (GLsync oldest = fences_[next_]) {
        constexpr GLuint64 oneSecond = 1000000000;
        gl_.ClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, oneSecond);
        gl_.DeleteSync(oldest);
        fences_[next_] = nullptr;
    }
}

}  // namespace Orrery::Sdl
