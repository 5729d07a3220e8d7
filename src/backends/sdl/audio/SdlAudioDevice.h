#pragma once
// The desktop sound device: clips converted once to the output format (once per pitch they play at) and
// mixed by SDL_mixer, one mixer channel per voice. Requests of a frame are settled in Update: a sound
// starts there with the loop flag and volume it has by then, so "play, then switch looping on" in one
// frame starts one looping sound. Streams are mixed on SDL_mixer's thread, in its music hook, under the
// channels. One instance at a time (SDL_mixer's output is process-wide).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/IAudioDevice.h"
#include "engine/audio/PcmFormat.h"
#include "engine/audio/StreamMixer.h"
#include "engine/audio/VoiceTable.h"
#include "engine/core/Object.h"

struct Mix_Chunk;

namespace Orrery::Engine {
class AudioClip;
}

namespace Orrery::Sdl {

class SdlAudioDevice final : public Engine::IAudioDevice {
  public:
    static constexpr int DefaultVoices = 16;
    static constexpr int DefaultMaxVoices = 64;

    /// Opens the default output (stereo 16-bit, 48 kHz or what the driver offers). Throws EngineError
    /// with SDL's reason when no output can be opened or another SdlAudioDevice is open.
    explicit SdlAudioDevice(int initialVoices = DefaultVoices, int maxVoices = DefaultMaxVoices);
    ~SdlAudioDevice() override;

    std::string_view Name() const noexcept override { return name_; }
    Engine::AudioVoice Play(const Engine::AudioClip& clip, float volume, bool loop, float pitch) override;
    Engine::AudioVoice PlayStream(std::unique_ptr<Engine::IAudioStream> stream, float volume) override;
    void Stop(Engine::AudioVoice voice) noexcept override;
    void SetVolume(Engine::AudioVoice voice, float volume) noexcept override;
    void SetLoop(Engine::AudioVoice voice, bool loop) noexcept override;
    void Pause(Engine::AudioVoice voice) noexcept override;
    void Resume(Engine::AudioVoice voice) noexcept override;
    bool IsPlaying(Engine::AudioVoice voice) const noexcept override;
    bool IsPaused(Engine::AudioVoice voice) const noexcept override;
    float Volume(Engine::AudioVoice voice) const noexcept override;
    int PlayingCount() const noexcept override;
    void PauseAll() noexcept override;
    void ResumeAll() noexcept override;
    bool AllPaused() const noexcept override { return allPaused_; }
    void HoldPlaying() noexcept override;
    void ReleaseHeld() noexcept override;
    void Update(float unscaledSeconds) noexcept override;

    /// What the mixer outputs; clips are converted to it.
    const Engine::PcmFormat& OutputFormat() const noexcept { return output_; }

  private:
    struct Slot : Engine::VoiceState {
        Mix_Chunk* chunk = nullptr;
        std::uint32_t durationMs = 0;
        /// Waiting for Update to start it.
        bool pending = true;
        /// Started on the mixer with endless looping (looping switched off later ends it by expiry).
        bool mixerLoops = false;
        /// Looping was switched on after a single pass started: play again, looping, when it ends.
        bool restartOnEnd = false;
        /// Milliseconds (SDL ticks) when the current pass began, and time held since.
        std::uint64_t startedAt = 0;
        std::uint64_t heldMs = 0;
        std::uint64_t heldSince = 0;
    };
    struct CachedClip {
        Engine::Handle<Engine::AudioClip> clip;
        std::vector<std::uint8_t> data;
        Mix_Chunk* chunk = nullptr;
    };

    /// The clip converted for playback at `cents` from its own rate.
    Mix_Chunk* ChunkFor(const Engine::AudioClip& clip, int cents);
    void DropDeadClips() noexcept;
    void Start(int channel, Slot& slot, bool loops) noexcept;
    bool Held(const Slot& slot) const noexcept { return slot.paused || allPaused_; }
    void Hold(int channel, Slot& slot) noexcept;
    void Release(int channel, Slot& slot) noexcept;
    bool Sounding(int channel, const Slot& slot) const noexcept;
    void Reclaim() noexcept;
    static int Channel(Engine::AudioVoice voice) noexcept { return static_cast<int>(voice.index); }
    /// SDL_mixer's music hook: the streams, written over the silence the mixer hands in.
    static void MixStreams(void* self, std::uint8_t* bytes, int length) noexcept;

    std::string name_;
    Engine::PcmFormat output_;
    std::uint16_t outputSdlFormat_ = 0;
    Engine::VoiceTable<Slot> voices_;
    /// Converted clips by clip and pitch (InstanceId in the high half, cents in the low).
    std::unordered_map<std::int64_t, CachedClip> clips_;
    bool allPaused_ = false;
    std::unique_ptr<Engine::StreamMixer> streams_;
    /// The streams' mix of one pass, before it is written out (the mixing thread's).
    std::vector<float> streamMix_;
};

/// An SDL_mixer device, or, when none can be opened, the headless device (the game runs silently) after
/// one warning that says why.
std::unique_ptr<Engine::IAudioDevice> OpenAudioDevice();

}  // namespace Orrery::Sdl
