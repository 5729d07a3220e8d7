#pragma once
// Reads RIFF/WAVE files holding PCM: 8 or 16 bits, mono or stereo, at any rate from 1 kHz to 384 kHz;
// or G.711 mu-law (8-bit samples of a 14-bit range, half the bytes of 16-bit PCM), which comes out as
// 16-bit PCM. Every size in the header is checked against the bytes actually present, so a truncated
// or hostile file is reported, never read past.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/PcmFormat.h"

namespace Orrery::Engine {

struct WavData {
    PcmFormat format;
    /// The data chunk as stored (mu-law: decoded to 16-bit): whole frames, interleaved.
    std::vector<std::uint8_t> samples;
};

class WavReader {
  public:
    static constexpr int MinSampleRate = 1000;
    static constexpr int MaxSampleRate = 384000;

    /// Parses a whole file held in memory. `name` is the file named in errors.
    /// Throws ContentError "<name>: <what is wrong> (at byte N)" for anything malformed or unsupported.
    static WavData Parse(std::span<const std::uint8_t> bytes, std::string_view name);
    /// The 16-bit sample a G.711 mu-law byte stands for (0xFF and 0x7F are silence).
    static std::int16_t MuLawSample(std::uint8_t code) noexcept;
};

}  // namespace Orrery::Engine
