#pragma once
// Keeps the frames the GPU has yet to finish to a few. A driver that queues work without blocking on
// the swap (the offscreen driver, some phones) would otherwise let every frame's commands and
// uploads pile up in memory while frames are drawn faster than it renders them.

#include <array>
#include <cstddef>

#include "backends/sdl/gl/GlApi.h"

namespace Orrery::Sdl {

class FrameThrottle {
  public:
    /// Frames that may be in flight at once; the next frame waits for the oldest to finish.
    static constexpr std::size_t MaxFramesInFlight = 2;

    explicit FrameThrottle(const GlApi& gl) noexcept : gl_(gl) {}
    FrameThrottle(const FrameThrottle&) = delete;
    FrameThrottle& operator=(const FrameThrottle&) = delete;
    ~FrameThrottle();

    /// Marks the end of a frame's commands; when more frames than allowed are in flight, waits (at most
    /// a second) for the oldest of them to finish on the GPU.
    void EndFrame();

  private:
    const GlApi& gl_;
    std::array<GLsync, MaxFramesInFlight + 1> fences_{};
    std::size_t next_ = 0;
};

}  // namespace Orrery::Sdl
