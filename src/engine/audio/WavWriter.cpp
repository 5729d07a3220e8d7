/*
 * Builds mono 16-bit PCM WAV images in memory and puts them on disk. Both Encode overloads take a
 * complete header from Header and append the samples behind it, floats going through ToSample
 * first. Write passes that image to WriteBytes, so encoding errors are thrown before the file is
 * opened.
 */
#include "engine/audio/WavWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/audio/WavReader.h"
#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutId(std::vector<std::uint8_t>& out, const char (&id)[5]) {
    out.insert(out.end(), id, id + 4);
}

std::vector<std::uint8_t> Header(std::size_t sampleCount, int sampleRate) {
    if (sampleRate < WavReader::MinSampleRate || sampleRate > WavReader::MaxSampleRate)
        throw EngineError("WAV encoding: sample rate " + std::to_string(sampleRate) + " Hz is outside " +
                          std::to_string(WavReader::MinSampleRate) + ".." +
                          std::to_string(WavReader::MaxSampleRate));
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(sampleCount) * 2;
    // The RIFF size field must hold 36 + dataBytes in 32 bits, so larger data is refused before
    // the buffer is reserved.
    if (dataBytes > 0xFFFFFFFFu - 36) throw EngineError("WAV encoding: too many samples for one file");
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutId(out, "RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
    // chunk's header, then the samples. Three samples give 36 + 6 = 42 in a 50-byte file. Two
    // bytes per sample keep the data even, so no pad byte is needed.
    Put32(out, static_cast<std::uint32_t>(36 + dataBytes));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);         // PCM
    Put16(out, 1);         // mono
    Put32(out, rate);      // frames per second
    Put32(out, rate * 2);  // bytes per second
    Put16(out, 2);         // bytes per frame
    Put16(out, 16);        // bits per sample
    PutId(out, "data");
    Put32(out, static_cast<std::uint32_t>(dataBytes));
    return out;
}

std::int16_t ToSample(float v) noexcept {
    // Only NaN differs from itself; it must be caught here because it would pass through the clamp
    // unchanged.
    if (!(v == v)) return 0;
    const float clamped = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    // Scaling is symmetric: 1 gives 32767, -1 gives -32767 and 0.5 gives 16384 (16383.5 rounded
    // away from zero).
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(std::span<const std::int16_t> samples, int sampleRate) {
    std::vector<std::uint8_t> out = Header(samples.size(), sampleRate);
    for (std::int16_t s : samples)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::vector<std::uint8_t> WavWriter::Encode(std::span<const float> samples, int sampleRate) {
    std::vector<std::uint8_t> out = Header(samples.size(), sampleRate);
    for (float s : samples)
        Put16(out, static_cast<std::uint16_t>(ToSample(s)));
    return out;
}

void WavWriter::Write(const std::filesystem::path& file, std::span<const std::int16_t> samples,
                      int sampleRate) {
    WriteBytes(file, Encode(samples, sampleRate));
}

void WavWriter::Write(const std::filesystem::path& file, std::span<const float> samples, int sampleRate) {
    WriteBytes(file, Encode(samples, sampleRate));
}

void WavWriter::WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) throw EngineError(file.string() + ": cannot write: " + std::strerror(errno));
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    // fclose may overwrite errno, so the reason for a short write is kept first. fclose also
    // flushes buffered bytes, so its result counts even when fwrite accepted everything.
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (written != bytes.size() || !closed)
        throw EngineError(file.string() +
                          ": cannot write: " + std::strerror(written != bytes.size() ? writeErrno : errno));
}

}  // namespace Orrery::Engine
