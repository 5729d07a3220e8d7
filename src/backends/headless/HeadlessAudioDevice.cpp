/*
 * Simulates playback with clocks alone: clip sounds live in a voice table and streams in a mixer
 * that renders nothing. Calls that take a voice first ask whether it is a stream and pass it to
 * the mixer, otherwise they look it up in the table. Update moves both forward, and ends or wraps
 * clip voices that reach their duration.
 */
#include "backends/headless/HeadlessAudioDevice.h"

#include <cmath>

#include "engine/audio/Pitch.h"

namespace Orrery::Headless {

using Engine::AudioClip;
using Engine::AudioVoice;
using Engine::ClampVolume;
using Engine::StreamMixer;

HeadlessAudioDevice::HeadlessAudioDevice(int initialVoices, int maxVoices)
    : voices_(Serial(), initialVoices, maxVoices),
      streams_(Serial(), StreamRate, StreamMixer::Mixing::None) {}

AudioVoice HeadlessAudioDevice::Play(const AudioClip& clip, float volume, bool loop, float pitch) {
    // With no voice to be had, the sound is dropped before it reaches the counts or the record.
    const AudioVoice voice = voices_.Start(Name(), volume, loop);
    if (!voice) return {};
    const double rate = Engine::PitchOfCents(Engine::PitchCents(pitch));
    // Duration is in real seconds, not clip seconds: a 2 s clip at rate 2 ends after 1 s.
    voices_.Find(voice)->duration = clip.Duration() / rate;
    ++started_;
    // Taken after Start, so the new voice is part of the peak.
    mostBusy_ = std::max(mostBusy_, voices_.BusyCount());
    played_.Add({Engine::Handle<AudioClip>(const_cast<AudioClip*>(&clip)), ClampVolume(volume),
                 static_cast<float>(rate), loop});
    return voice;
}

AudioVoice HeadlessAudioDevice::PlayStream(std::unique_ptr<Engine::IAudioStream> stream, float volume) {
    const AudioVoice voice = streams_.Play(std::move(stream), volume);
    if (voice) ++streamsStarted_;
    return voice;
}

void HeadlessAudioDevice::Stop(AudioVoice voice) noexcept {
    if (StreamMixer::IsStream(voice)) return streams_.Stop(voice);
    // The lookup comes first because a stale voice's index may by now belong to another sound.
    if (voices_.Find(voice)) voices_.End(voice.index);
}

void HeadlessAudioDevice::SetVolume(AudioVoice voice, float volume) noexcept {
    if (StreamMixer::IsStream(voice)) return streams_.SetVolume(voice, volume);
    if (Slot* s = voices_.Find(voice)) s->volume = ClampVolume(volume);
}

// Update reads the flag only when a pass ends, so a change made midway takes effect there.
void HeadlessAudioDevice::SetLoop(AudioVoice voice, bool loop) noexcept {
    if (Slot* s = voices_.Find(voice)) s->loop = loop;
}

void HeadlessAudioDevice::Pause(AudioVoice voice) noexcept {
    if (StreamMixer::IsStream(voice)) return streams_.Pause(voice);
    if (Slot* s = voices_.Find(voice)) s->paused = true;
}

void HeadlessAudioDevice::Resume(AudioVoice voice) noexcept {
    if (StreamMixer::IsStream(voice)) return streams_.Resume(voice);
    if (Slot* s = voices_.Find(voice)) {
        s->paused = false;
        // Without this, a sound resumed and then paused by its owner would be woken by
        // ReleaseHeld.
        s->held = false;
    }
}

bool HeadlessAudioDevice::IsPlaying(AudioVoice voice) const noexcept {
    if (StreamMixer::IsStream(voice)) return streams_.IsPlaying(voice);
    return voices_.Find(voice) != nullptr;
}

bool HeadlessAudioDevice::IsPaused(AudioVoice voice) const noexcept {
    if (StreamMixer::IsStream(voice)) return streams_.IsPaused(voice);
    return voices_.IsPaused(voice);
}

float HeadlessAudioDevice::Volume(AudioVoice voice) const noexcept {
    if (StreamMixer::IsStream(voice)) return streams_.Volume(voice);
    return voices_.Volume(voice);
}

double HeadlessAudioDevice::Position(AudioVoice voice) const noexcept {
    if (StreamMixer::IsStream(voice)) return streams_.Position(voice);
    const Slot* s = voices_.Find(voice);
    return s ? s->position : 0.0;
}

// Sets one flag and leaves each voice's own pause alone, so ResumeAll does not start sounds that
// were paused singly.
void HeadlessAudioDevice::PauseAll() noexcept {
    allPaused_ = true;
    streams_.SetAllHeld(true);
}

void HeadlessAudioDevice::ResumeAll() noexcept {
    allPaused_ = false;
    streams_.SetAllHeld(false);
}

void HeadlessAudioDevice::HoldPlaying() noexcept {
    voices_.ForEachBusy([](std::uint32_t, Slot& s) {
        // Voices already paused get no held mark, which is how ReleaseHeld knows to leave them
        // paused.
        if (!s.paused) s.paused = s.held = true;
    });
    streams_.HoldPlaying();
}

void HeadlessAudioDevice::ReleaseHeld() noexcept {
    voices_.ForEachBusy([](std::uint32_t, Slot& s) {
        if (s.held) s.paused = s.held = false;
    });
    streams_.ReleaseHeld();
}

void HeadlessAudioDevice::Update(float unscaledSeconds) noexcept {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (allPaused_ || !(unscaledSeconds > 0.0f)) return;
    streams_.Update(unscaledSeconds);
    voices_.ForEachBusy([&](std::uint32_t index, Slot& s) {
        if (s.paused) return;
        s.position += unscaledSeconds;
        if (s.position < s.duration) return;
        // Wrapping keeps the overshoot: at duration 1.5, position 1.75 becomes 0.25. A zero
        // duration ends even when looping, since fmod by zero gives NaN.
        if (s.loop && s.duration > 0.0)
            s.position = std::fmod(s.position, s.duration);
        else
            voices_.End(index);
    });
}

}  // namespace Orrery::Headless
