#pragma once
// A sound as loaded from a WAV file: PCM samples, their format and the clip's duration. Clips are
// assets: the asset database owns them for the life of the process and sources refer to them by handle.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/PcmFormat.h"
#include "engine/core/Asset.h"

namespace Orrery::Engine {

class AudioClip final : public Asset {
    ORRERY_TYPE(AudioClip, Asset)

    /// An empty clip (no samples, duration 0).
    AudioClip() = default;
    /// A clip of `samples` (whole frames of `format`, interleaved). Throws EngineError on a bad format.
    AudioClip(PcmFormat format, std::vector<std::uint8_t> samples);

    /// Reads a WAV file; the clip's path becomes `file` (the asset database sets the assets-relative one).
    /// Throws ContentError naming the file when it is missing, unreadable, malformed or unsupported.
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file);
    /// Parses a WAV file image; `name` is the file named in errors and becomes the clip's path.
    static std::unique_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string_view name);

    /// Largest clip file Load accepts: short sounds, not music.
    static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{64} * 1024u * 1024u;

    const PcmFormat& Format() const noexcept { return format_; }
    /// The sample data as stored in the file.
    std::span<const std::uint8_t> Samples() const noexcept { return samples_; }
    std::int64_t FrameCount() const noexcept { return frameCount_; }
    /// Seconds of sound at the clip's own rate.
    double Duration() const noexcept {
        return format_.sampleRate > 0 ? static_cast<double>(frameCount_) / format_.sampleRate : 0.0;
    }

  private:
    PcmFormat format_;
    std::vector<std::uint8_t> samples_;
    std::int64_t frameCount_ = 0;
};

/// Reads one asset file into a new asset (owned by the caller); throws ContentError naming the file.
using AssetFileLoader = std::unique_ptr<Asset> (*)(const std::filesystem::path& file);
/// The asset database's registration call: file extension with its dot (".wav"), asset type, loader.
using AssetLoaderSink =
    std::function<void(std::string_view extension, const TypeInfo& type, AssetFileLoader load)>;

/// Registers the audio module's asset loaders (".wav" files as AudioClip) with the asset database.
void RegisterAudioAssetLoaders(const AssetLoaderSink& add);

}  // namespace Orrery::Engine
