#pragma once
// The silent device: plays nothing, but every sound lasts as long as its clip at its pitch, measured on
// the real (unscaled) frame time it is given in Update. Tests, the headless runner, and the fallback
// when no sound device can be opened all use it. The frame in which a sound starts counts as played.
// It keeps a record of the last sounds started, for tests to read what was played. Streams are not
// rendered: their positions advance while they sound, and they play until stopped.

#include <cstdint>
#include <vector>

#include "backends/headless/RecentRecords.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/audio/StreamMixer.h"
#include "engine/audio/VoiceTable.h"
#include "engine/core/Object.h"

namespace Orrery::Headless {

class HeadlessAudioDevice final : public Engine::IAudioDevice {
  public:
    static constexpr int DefaultVoices = 16;
    static constexpr int DefaultMaxVoices = 64;
    /// The rate streams are prepared for.
    static constexpr int StreamRate = 48000;
    /// Sounds kept in the record of what was played (the oldest go first).
    static constexpr std::size_t PlayedKept = 256;

    /// One sound started on a clip voice.
    struct PlayRecord {
        Engine::Handle<Engine::AudioClip> clip;
        float volume = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    explicit HeadlessAudioDevice(int initialVoices = DefaultVoices, int maxVoices = DefaultMaxVoices);

    std::string_view Name() const noexcept override { return "headless"; }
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
    int PlayingCount() const noexcept override { return voices_.BusyCount() + streams_.PlayingCount(); }
    void PauseAll() noexcept override;
    void ResumeAll() noexcept override;
    bool AllPaused() const noexcept override { return allPaused_; }
    void HoldPlaying() noexcept override;
    void ReleaseHeld() noexcept override;
    void Update(float unscaledSeconds) noexcept override;

    /// Seconds into the clip of a live voice (within the current pass of a looping one), or of a stream
    /// since it started; 0 for a stale one.
    double Position(Engine::AudioVoice voice) const noexcept;
    /// Sounds started on clip voices since construction (dropped ones not counted).
    std::int64_t StartedCount() const noexcept { return started_; }
    /// Streams started since construction.
    std::int64_t StreamsStarted() const noexcept { return streamsStarted_; }
    int VoiceCount() const noexcept { return voices_.Size(); }
    /// Clip voices busy at once, at most, since construction.
    int MostBusy() const noexcept { return mostBusy_; }
    /// The last sounds started (at most PlayedKept), oldest first. Allocates: for tests.
    std::vector<PlayRecord> Played() const { return played_.Items(); }
    void ClearPlayed() noexcept { played_.Clear(); }

  private:
    struct Slot : Engine::VoiceState {
        double position = 0.0;
        double duration = 0.0;
    };
    Engine::VoiceTable<Slot> voices_;
    Engine::StreamMixer streams_;
    bool allPaused_ = false;
    std::int64_t started_ = 0;
    std::int64_t streamsStarted_ = 0;
    int mostBusy_ = 0;
    RecentRecords<PlayRecord, PlayedKept> played_;
};

}  // namespace Orrery::Headless
