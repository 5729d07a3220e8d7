#include "backends/headless/HeadlessAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Orrery::Headless {

using Engine::AudioClip;
using Engine::AudioVoice;
using Engine::ClampVolume;

HeadlessAudioDevice::HeadlessAudioDevice(int initialVoices, int maxVoices)
    : voices_(Serial(), initialVoices, maxVoices) {}

AudioVoice HeadlessAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    const AudioVoice voice = voices_.Start(Name(), volume, loop);
    if (!voice) return {};
    voices_.Find(voice)->duration = clip.Duration();
    ++started_;
    return voice;
}

void HeadlessAudioDevice::Stop(AudioVoice voice) noexcept {
    if (voices_.Find(voice)) voices_.End(voice.index);
}

void HeadlessAudioDevice::SetVolume(AudioVoice voice, float volume) noexcept {
    if (Slot* s = voices_.Find(voice)) s->volume = ClampVolume(volume);
}

void HeadlessAudioDevice::SetLoop(AudioVoice voice, bool loop) noexcept {
    if (Slot* s = voices_.Find(voice)) s->loop = loop;
}

void HeadlessAudioDevice::Pause(AudioVoice voice) noexcept {
    if (Slot* s = voices_.Find(voice)) s->paused = true;
}

void HeadlessAudioDevice::Resume(AudioVoice voice) noexcept {
    if (Slot* s = voices_.Find(voice)) s->paused = false;
}

bool HeadlessAudioDevice::IsPlaying(AudioVoice voice) const noexcept {
    return voices_.Find(voice) != nullptr;
}

bool HeadlessAudioDevice::IsPaused(AudioVoice voice) const noexcept {
    return voices_.IsPaused(voice);
}

float HeadlessAudioDevice::Volume(AudioVoice voice) const noexcept {
    return voices_.Volume(voice);
}

double HeadlessAudioDevice::Position(AudioVoice voice) const noexcept {
    const Slot* s = voices_.Find(voice);
    return s ? s->position : 0.0;
}

void HeadlessAudioDevice::Update(float unscaledSeconds) noexcept {
    if (allPaused_ || !(unscaledSeconds > 0.0f)) return;
    voices_.ForEachBusy([&](std::uint32_t index, Slot& s) {
        if (s.paused) return;
        s.position += unscaledSeconds;
        if (s.position < s.duration) return;
        if (s.loop && s.duration > 0.0)
            s.position = std::fmod(s.position, s.duration);
        else
            voices_.End(index);
    });
}

}  // namespace Orrery::Headless
