/*
 * Plays one clip at a time by holding the voice that the audio device returned for it. Play stores
 * that voice, the setters and pause methods pass changes on to it, and Stop gives it up. Outside
 * Play the device is fetched with Audio::Active, so without a running App those calls skip the
 * device instead of throwing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceTable.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

// Fields are bound straight to the members, past the setters, which is why the volume is clamped
// again whenever it is read.
ORRERY_DEFINE_TYPE(AudioSource, "Orrery.Engine.AudioSource") {
    type.Field("clip", &AudioSource::clip_);
    type.Field("volume", &AudioSource::volume_);
    type.Field("loop", &AudioSource::loop_);
    type.Field("pitch", &AudioSource::pitch_);
    type.Field("playOnAwake", &AudioSource::playOnAwake_);
}

AudioSource::~AudioSource() {
    // Normally stopped by OnDisable already; this covers sources that go without their hooks.
    if (IAudioDevice* device = Audio::Active(); voice_ && device) device->Stop(voice_);
}

float AudioSource::ClampedVolume() const noexcept {
    return ClampVolume(volume_);
}

void AudioSource::SetClip(AudioClip* clip) noexcept {
    if (clip_.Get() == clip) return;
    // The old sound ends before the handle lets go of its clip. Setting the same clip returns
    // earlier and leaves the sound playing.
    Stop();
    clip_.Reset(clip);
}

void AudioSource::SetVolume(float volume) noexcept {
    volume_ = ClampVolume(volume);
    // Only the device gets the product: a volume of 0.5 with effects at 0.4 plays at 0.2, while
    // Volume still reports 0.5.
    if (IAudioDevice* device = Audio::Active(); voice_ && device)
        device->SetVolume(voice_, volume_ * Audio::EffectsVolume());
}

void AudioSource::SetLoop(bool loop) noexcept {
    loop_ = loop;
    if (IAudioDevice* device = Audio::Active(); voice_ && device) device->SetLoop(voice_, loop);
}

void AudioSource::SetPitch(float pitch) noexcept {
    // NaN fails each comparison, including with itself, and becomes 1; otherwise 3 gives 2 and 0.1
    // gives 0.5.
    pitch_ = pitch > 0.5f ? (pitch < 2.0f ? pitch : 2.0f) : (pitch == pitch ? 0.5f : 1.0f);
}

void AudioSource::Play() {
    // Comes before the checks, so a Play that is refused still silences the current sound.
    Stop();
    if (!IsActiveAndEnabled()) {
        Log::Warning(ToString() + ": cannot play an audio source that is not active and enabled");
        return;
    }
    const AudioClip* clip = clip_.Get();
    if (!clip) {
        Log::Warning(ToString() + ": Play without a clip");
        return;
    }
    voice_ = Audio::Device().Play(*clip, ClampedVolume() * Audio::EffectsVolume(), loop_, pitch_);
}

void AudioSource::Stop() noexcept {
    if (!voice_) return;
    if (IAudioDevice* device = Audio::Active()) device->Stop(voice_);
    // Cleared even when no device is left, so later calls see no voice.
    voice_ = {};
}

void AudioSource::Pause() noexcept {
    if (IAudioDevice* device = Audio::Active(); voice_ && device) device->Pause(voice_);
}

void AudioSource::UnPause() noexcept {
    if (IAudioDevice* device = Audio::Active(); voice_ && device) device->Resume(voice_);
}

bool AudioSource::IsPlaying() const noexcept {
    const IAudioDevice* device = Audio::Active();
    // A voice that has run out is still held here, so the device has to say whether it sounds.
    if (!voice_ || !device) return false;
    return device->IsPlaying(voice_) && !device->IsPaused(voice_);
}

bool AudioSource::IsPaused() const noexcept {
    const IAudioDevice* device = Audio::Active();
    return voice_ && device && device->IsPaused(voice_);
}

void AudioSource::Awake() {
    // The scene's audio system advances the device each frame; it exists once a source does.
    GetScene().System<AudioSystem>();
}

void AudioSource::OnEnable() {
    // Testing the clip here avoids the warning Play would log for a source without one.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Orrery::Engine
