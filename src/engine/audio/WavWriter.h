#pragma once
// Writes mono 16-bit PCM WAV files: test fixtures and the sound generator's output.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Orrery::Engine {

class WavWriter {
  public:
    /// A complete file image (44-byte header and the samples) at `sampleRate` frames per second.
    static std::vector<std::uint8_t> Encode(std::span<const std::int16_t> samples, int sampleRate);
    /// The same from samples in [-1, 1]; values outside are clamped, NaN becomes silence.
    static std::vector<std::uint8_t> Encode(std::span<const float> samples, int sampleRate);

    /// Writes the file, replacing one that exists. Throws EngineError naming the file when it cannot.
    static void Write(const std::filesystem::path& file, std::span<const std::int16_t> samples,
                      int sampleRate);
    static void Write(const std::filesystem::path& file, std::span<const float> samples, int sampleRate);
    /// Writes bytes as they are (a file image from Encode).
    static void WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
};

}  // namespace Orrery::Engine
