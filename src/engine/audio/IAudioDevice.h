#pragma once
// The engine's one way to the sound hardware. Sources ask the active device (Audio::Device()) to play
// clips on voices and steer them through the voice handle it returns; the device mixes them on its own.
// Long sounds (music) are streams, made as they play (IAudioStream), on voices of their own that are
// steered the same way. Backends: Headless::HeadlessAudioDevice (silent, keeps real durations) and the
// SDL_mixer device of the desktop app.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/IAudioStream.h"

namespace Orrery::Engine {

class AudioClip;

/// One sound started on a device. A handle only: it goes stale when the sound ends or is stopped, and
/// the device then ignores it (voices are reused under a new generation). The empty voice plays nothing.
struct AudioVoice {
    /// Serial of the device that made it (0: no voice).
    std::uint32_t device = 0;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const noexcept { return device != 0; }
    friend bool operator==(const AudioVoice&, const AudioVoice&) = default;
};

class IAudioDevice {
  public:
    virtual ~IAudioDevice() = default;
    IAudioDevice(const IAudioDevice&) = delete;
    IAudioDevice& operator=(const IAudioDevice&) = delete;

    /// Short description for log lines ("headless", "SDL_mixer on pulseaudio").
    virtual std::string_view Name() const noexcept = 0;

    /// Starts `clip` from its beginning at `volume` (0..1) and `pitch` (the playback rate: 2 is an octave
    /// up and twice as fast; clamped to 0.5..2, kept to a cent). The clip must outlive the sound or be
    /// stopped first (clips are assets and live for the process). Returns the empty voice when every
    /// voice is busy.
    virtual AudioVoice Play(const AudioClip& clip, float volume, bool loop, float pitch) = 0;
    /// Starts `stream` at `volume` on a stream voice; the device owns the stream from now on and destroys
    /// it some time after it is stopped (a stream plays until then; SetLoop does nothing to it). Volume
    /// changes, pauses and stops of a stream glide over a few milliseconds, so stepping them never clicks.
    /// Returns the empty voice when every stream voice is busy.
    virtual AudioVoice PlayStream(std::unique_ptr<IAudioStream> stream, float volume) = 0;
    /// Ends the sound now; stale or empty voices are ignored.
    virtual void Stop(AudioVoice voice) noexcept = 0;
    /// Volume 0..1 (clamped).
    virtual void SetVolume(AudioVoice voice, float volume) noexcept = 0;
    /// Switches looping of a playing sound: a sound that stops looping ends at the end of its current pass.
    virtual void SetLoop(AudioVoice voice, bool loop) noexcept = 0;
    /// Holds one sound where it is; Resume goes on from there.
    virtual void Pause(AudioVoice voice) noexcept = 0;
    virtual void Resume(AudioVoice voice) noexcept = 0;

    /// True from Play until the sound is stopped or a non-looping clip has played to its end. A paused
    /// sound still counts (it has not ended).
    virtual bool IsPlaying(AudioVoice voice) const noexcept = 0;
    virtual bool IsPaused(AudioVoice voice) const noexcept = 0;
    /// Volume of a live voice, 0 for a stale one.
    virtual float Volume(AudioVoice voice) const noexcept = 0;
    /// Sounds started and not yet ended.
    virtual int PlayingCount() const noexcept = 0;

    /// Holds every sound (the application lost focus or went to the background) and lets them go on.
    /// Sounds started while held begin when released.
    virtual void PauseAll() noexcept = 0;
    virtual void ResumeAll() noexcept = 0;
    virtual bool AllPaused() const noexcept = 0;
    /// Pauses every sound that plays now, streams included (the game is paused), and only those: sounds
    /// started afterwards play as usual. ReleaseHeld resumes the held ones (not those paused on their own).
    virtual void HoldPlaying() noexcept = 0;
    virtual void ReleaseHeld() noexcept = 0;

    /// Once per frame with the frame's real (unscaled) seconds: the headless device advances its sounds;
    /// a real device settles the requests of the frame. Allocation-free.
    virtual void Update(float unscaledSeconds) noexcept = 0;

    /// Unique per device instance; voices carry it so that a voice never reaches another device.
    std::uint32_t Serial() const noexcept { return serial_; }

  protected:
    IAudioDevice() noexcept;

  private:
    std::uint32_t serial_;
};

}  // namespace Orrery::Engine
