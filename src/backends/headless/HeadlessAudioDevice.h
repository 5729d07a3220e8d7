#pragma once
// The silent device: plays nothing, but every sound lasts as long as its clip, measured on the real
// (unscaled) frame time it is given in Update. Tests, the headless runner, and the fallback when no sound
// device can be opened all use it. The frame in which a sound starts counts as played.

#include <cstdint>

#include "engine/audio/IAudioDevice.h"
#include "engine/audio/VoiceTable.h"

namespace Orrery::Headless {

class HeadlessAudioDevice final : public Engine::IAudioDevice {
  public:
    static constexpr int DefaultVoices = 16;
    static constexpr int DefaultMaxVoices = 64;

    explicit HeadlessAudioDevice(int initialVoices = DefaultVoices, int maxVoices = DefaultMaxVoices);

    std::string_view Name() const noexcept override { return "headless"; }
    Engine::AudioVoice Play(const Engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(Engine::AudioVoice voice) noexcept override;
    void SetVolume(Engine::AudioVoice voice, float volume) noexcept override;
    void SetLoop(Engine::AudioVoice voice, bool loop) noexcept override;
    void Pause(Engine::AudioVoice voice) noexcept override;
    void Resume(Engine::AudioVoice voice) noexcept override;
    bool IsPlaying(Engine::AudioVoice voice) const noexcept override;
    bool IsPaused(Engine::AudioVoice voice) const noexcept override;
    float Volume(Engine::AudioVoice voice) const noexcept override;
    int PlayingCount() const noexcept override { return voices_.BusyCount(); }
    void PauseAll() noexcept override { allPaused_ = true; }
    void ResumeAll() noexcept override { allPaused_ = false; }
    bool AllPaused() const noexcept override { return allPaused_; }
    void Update(float unscaledSeconds) noexcept override;

    /// Seconds into the clip of a live voice (within the current pass of a looping one); 0 for a stale one.
    double Position(Engine::AudioVoice voice) const noexcept;
    /// Sounds started since construction (dropped ones not counted).
    std::int64_t StartedCount() const noexcept { return started_; }
    int VoiceCount() const noexcept { return voices_.Size(); }

  private:
    struct Slot : Engine::VoiceState {
        double position = 0.0;
        double duration = 0.0;
    };
    Engine::VoiceTable<Slot> voices_;
    bool allPaused_ = false;
    std::int64_t started_ = 0;
};

}  // namespace Orrery::Headless
