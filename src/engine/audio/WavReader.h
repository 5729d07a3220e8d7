#pragma once
// Reads RIFF/WAVE files holding PCM: 8 or 16 bits, mono or stereo, at any rate from 1 kHz to 384 kHz.
// Every size in the header is checked against the bytes actually present, so a truncated or hostile file
// is reported, never read past.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/PcmFormat.h"

namespace Orrery::Engine {

struct WavData {
    PcmFormat format;
    /// The data chunk as stored: whole frames, interleaved.
    std::vector<std::uint8_t> samples;
};

class WavReader {
  public:
    static constexpr int MinSampleRate = 1000;
    static constexpr int MaxSampleRate = 384000;

    /// Parses a whole file held in memory. `name` is the file named in errors.
    /// Throws ContentError "<name>: <what is wrong> (at byte N)" for anything malformed or unsupported.
    static WavData Parse(std::span<const std::uint8_t> bytes, std::string_view name);
};

}  // namespace Orrery::Engine
