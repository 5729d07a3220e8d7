#pragma once
// Sound made while it plays, for sounds too long to hold whole (music): the device pulls frames from a
// stream as it mixes, so only what is about to be heard exists at any time. A device owns the streams it
// plays (IAudioDevice::PlayStream) and steers them through their voices like clips.

#include <span>

namespace Orrery::Engine {

class IAudioStream {
  public:
    virtual ~IAudioStream() = default;

    /// Once, on the main thread, before the first Render: the device's output rate in frames per second.
    /// The one place a stream may allocate.
    virtual void Prepare(int sampleRate) = 0;
    /// Writes the next `stereo.size() / 2` frames, interleaved left and right, in [-1, 1], continuing
    /// where the last call ended. Called on the device's mixing thread (or in Update by a device without
    /// one): no allocation, no locks, no exceptions, and nothing shared with the main thread.
    virtual void Render(std::span<float> stereo) noexcept = 0;
};

}  // namespace Orrery::Engine
