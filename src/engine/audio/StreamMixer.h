#pragma once
// The stream voices of an audio device: a few streams (IAudioStream) playing at once, steered from the
// main thread and mixed on the device's mixing thread without locks. The main thread owns every stream;
// the mixing thread reads one only between the main thread handing it over and the mixing thread letting
// it go, so a stopped stream is destroyed in a later Update, never while it is being mixed. Volume
// changes, pauses and stops glide over one mixing pass, so none of them clicks.
//
// A device without a mixing thread (the headless one) never calls Mix: its streams are destroyed when
// stopped, and their positions advance in Update by the real time given.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/IAudioDevice.h"
#include "engine/audio/IAudioStream.h"

namespace Orrery::Engine {

class StreamMixer {
  public:
    /// Streams at once: enough for one piece of music fading into the next, and a little more.
    static constexpr int MaxStreams = 4;
    /// Frames mixed per pass; longer requests are split into passes of this size.
    static constexpr int MaxBlockFrames = 2048;
    /// Set in the index of every stream voice, so that a device tells them from its clip voices.
    static constexpr std::uint32_t StreamBit = 0x8000'0000u;
    static bool IsStream(AudioVoice voice) noexcept { return (voice.index & StreamBit) != 0; }

    enum class Mixing { OnItsOwnThread, None };

    /// Streams of device `device` (its serial), prepared for `sampleRate` frames per second.
    StreamMixer(std::uint32_t device, int sampleRate, Mixing mixing);
    /// Destroys the streams left; the mixing thread must have stopped calling Mix.
    ~StreamMixer();
    StreamMixer(const StreamMixer&) = delete;
    StreamMixer& operator=(const StreamMixer&) = delete;

    // ---- main thread ----

    /// Prepares `stream` and starts it at `volume`; the empty voice (with a warning, once) when every
    /// stream voice is busy, or for a null stream.
    AudioVoice Play(std::unique_ptr<IAudioStream> stream, float volume);
    void Stop(AudioVoice voice) noexcept;
    void SetVolume(AudioVoice voice, float volume) noexcept;
    void Pause(AudioVoice voice) noexcept;
    void Resume(AudioVoice voice) noexcept;
    /// From Play until Stop (a stream plays until stopped); a paused stream still counts.
    bool IsPlaying(AudioVoice voice) const noexcept;
    bool IsPaused(AudioVoice voice) const noexcept;
    float Volume(AudioVoice voice) const noexcept;
    int PlayingCount() const noexcept;
    /// Every stream held (the application in the background) or let go.
    void SetAllHeld(bool held) noexcept;
    /// Pauses every stream that plays now (the game paused); ReleaseHeld resumes those.
    void HoldPlaying() noexcept;
    void ReleaseHeld() noexcept;
    /// Seconds of the stream played so far.
    double Position(AudioVoice voice) const noexcept;
    /// Once a frame: destroys the streams the mixing thread has let go; without a mixing thread, advances
    /// the positions of the streams that sound. Allocation-free.
    void Update(float unscaledSeconds) noexcept;

    // ---- mixing thread ----

    /// True while some stream may add sound: Mix can be skipped when false.
    bool AnySounding() const noexcept;
    /// Adds every sounding stream into `stereo` (interleaved frames at the rate given at construction).
    void Mix(std::span<float> stereo) noexcept;

  private:
    /// Who may touch a slot's stream: the main thread alone (Idle, Done), or the mixing thread too.
    enum Phase : int { Idle = 0, Live = 1, Stopping = 2, Done = 3 };
    struct Slot {
        // Main thread.
        std::unique_ptr<IAudioStream> stream;
        std::uint32_t generation = 0;
        bool busy = false;
        bool paused = false;
        /// Paused by HoldPlaying.
        bool held = false;
        float volume = 0.0f;
        double seconds = 0.0;
        // Both threads.
        std::atomic<int> phase{Idle};
        /// The volume the mixing thread glides to: 0 while paused or held.
        std::atomic<float> target{0.0f};
        std::atomic<std::int64_t> mixedFrames{0};
        // Mixing thread.
        float gain = 0.0f;
    };

    Slot* Find(AudioVoice voice) noexcept;
    const Slot* Find(AudioVoice voice) const noexcept;
    void Publish(Slot& slot) noexcept;
    void End(Slot& slot) noexcept;
    void MixBlock(std::span<float> stereo) noexcept;

    std::uint32_t device_;
    int sampleRate_;
    Mixing mixing_;
    bool allHeld_ = false;
    int refused_ = 0;
    std::array<Slot, MaxStreams> slots_;
    /// One stream's pass, before its gain is applied (mixing thread only).
    std::vector<float> scratch_;
};

}  // namespace Orrery::Engine
