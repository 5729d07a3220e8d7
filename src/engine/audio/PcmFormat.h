#pragma once
// The layout of uncompressed sample data as clips hold it and devices receive it.

#include <cstdint>

namespace Orrery::Engine {

/// Interleaved PCM: 8-bit samples are unsigned (silence 128), 16-bit samples signed little-endian.
struct PcmFormat {
    /// Frames per second (one frame holds one sample per channel).
    int sampleRate = 0;
    /// 1 (mono) or 2 (stereo, left first).
    int channels = 0;
    /// 8 or 16.
    int bitsPerSample = 0;

    int BytesPerFrame() const noexcept { return channels * (bitsPerSample / 8); }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

}  // namespace Orrery::Engine
