/*
 * Builds validated PCM clips from memory or from WAV files, and registers the loader for them.
 * Load checks and reads the file, FromWav parses the bytes, and the constructor makes the final
 * check on format and sample size, so a clip made by any of these routes holds whole frames only.
 * File problems found in Load surface as ContentError, constructor failures as EngineError.
 */
#include "engine/audio/AudioClip.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/audio/WavReader.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(AudioClip, "Orrery.Engine.AudioClip") {}

AudioClip::AudioClip(PcmFormat format, std::vector<std::uint8_t> samples)
    : format_(format), samples_(std::move(samples)) {
    const bool supported = (format.channels == 1 || format.channels == 2) &&
                           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
                           format.sampleRate >= WavReader::MinSampleRate &&
                           format.sampleRate <= WavReader::MaxSampleRate;
    if (!supported)
        throw EngineError("audio clip: unsupported format (" + std::to_string(format.channels) +
                          " channels, " + std::to_string(format.bitsPerSample) + " bits, " +
                          std::to_string(format.sampleRate) + " Hz)");
    // The format check has to come first: it rules out a zero channel count or sample width, which
    // would make this divisor zero.
    const auto frameBytes = static_cast<std::size_t>(format.BytesPerFrame());
    // For 16-bit stereo a frame is 4 bytes, so 12 bytes make 3 frames and 10 bytes are refused.
    if (samples_.size() % frameBytes != 0)
        throw EngineError("audio clip: " + std::to_string(samples_.size()) +
                          " bytes of samples are not whole " + std::to_string(frameBytes) + "-byte frames");
    frameCount_ = static_cast<std::int64_t>(samples_.size() / frameBytes);
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string_view name) {
    WavData wav = WavReader::Parse(bytes, name);
    // The samples are moved into the clip, so it does not depend on the caller's byte buffer after
    // this returns.
    auto clip = std::make_unique<AudioClip>(wav.format, std::move(wav.samples));
    clip->SetPath(std::string(name));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    const std::string name = file.generic_string();
    std::error_code ec;
    // The error_code overloads keep filesystem exceptions from escaping, so failures are reported
    // as ContentError with the file's name. A status that cannot be determined also counts as not
    // found.
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) throw ContentError(name + ": audio clip file not found");
    if (!std::filesystem::is_regular_file(status)) throw ContentError(name + ": not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) throw ContentError(name + ": cannot read: " + ec.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly MaxFileBytes is accepted.
    if (size > MaxFileBytes)
        throw ContentError(name + ": " + std::to_string(size) +
                           " bytes is larger than an audio clip may be (" + std::to_string(MaxFileBytes) +
                           ")");

    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) throw ContentError(name + ": cannot open: " + std::strerror(errno));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), f);
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may overwrite errno.
    const int readErrno = errno;
    std::fclose(f);
    if (failed) throw ContentError(name + ": cannot read: " + std::strerror(readErrno));
    bytes.resize(read);  // the file may have shrunk since its size was taken; the parser sees what is there
    return FromWav(bytes, name);
}

void RegisterAudioAssetLoaders(const AssetLoaderSink& add) {
    add(".wav", AudioClip::StaticType(),
        [](const std::filesystem::path& file) -> std::unique_ptr<Asset> { return AudioClip::Load(file); });
}

}  // namespace Orrery::Engine
