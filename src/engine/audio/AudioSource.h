#pragma once
// A sound emitter on a scene object: a clip, a volume and a loop flag, played on the active audio device.
// Honest about its state: IsPlaying turns false when a non-looping clip has played for its duration of
// real time (whatever the time scale), when the source is stopped, disabled or destroyed. A source plays
// one sound at a time; Play restarts it.

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class AudioSource : public Behaviour {
    ORRERY_TYPE(AudioSource, Behaviour)

    AudioSource() = default;
    ~AudioSource() override;

    AudioClip* Clip() const noexcept { return clip_.Get(); }
    /// A different clip stops the current sound.
    void SetClip(AudioClip* clip) noexcept;
    /// 0..1.
    float Volume() const noexcept { return ClampedVolume(); }
    /// Clamped to 0..1; applies to the sound playing now.
    void SetVolume(float volume) noexcept;
    bool Loop() const noexcept { return loop_; }
    /// Applies to the sound playing now: one that stops looping ends at the end of its current pass.
    void SetLoop(bool loop) noexcept;
    /// The playback rate, 0.5..2 (2: an octave up, twice as fast); 1 by default. Applies from the next
    /// Play.
    float Pitch() const noexcept { return pitch_; }
    void SetPitch(float pitch) noexcept;
    /// Play each time the source becomes enabled and active.
    bool PlayOnAwake() const noexcept { return playOnAwake_; }
    void SetPlayOnAwake(bool play) noexcept { playOnAwake_ = play; }

    /// Starts the clip from its beginning (stopping the sound playing now). A source that is not active
    /// and enabled, or has no clip, plays nothing and logs a warning.
    void Play();
    void Stop() noexcept;
    /// Holds the sound where it is; IsPlaying is false until UnPause goes on from there.
    void Pause() noexcept;
    void UnPause() noexcept;
    /// Playing and not paused.
    bool IsPlaying() const noexcept;
    bool IsPaused() const noexcept;

    /// The device voice of the current sound (empty when none); transient, for diagnostics and tests.
    AudioVoice Voice() const noexcept { return voice_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    float ClampedVolume() const noexcept;

    Handle<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    float pitch_ = 1.0f;
    bool playOnAwake_ = false;
    AudioVoice voice_;
};

}  // namespace Orrery::Engine
