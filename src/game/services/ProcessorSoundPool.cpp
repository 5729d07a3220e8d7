/*
 * Keeps a list of audio sources under the game camera and lends out the first silent one, adding a
 * source when none is free. PlaySound reaches the list through the published instance, takes an
 * item from GetPool, sets its source up and starts it. Tick ages silent items by real time and
 * drops the surplus; it and both ClearPull forms remove items through DestroyPoolItem. References
 * to items hold only until the list next grows or shrinks.
 */
#include "game/services/ProcessorSoundPool.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/camera_input/MonoCamera.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(ProcessorSoundPool, "Orrery.Source.ProcessorSoundPool") {}

ProcessorSoundPool::ProcessorSoundPool() {
    // Room for 20 items up front, so the list does not reallocate before a 21st is added.
    soundPool.reserve(20);
    _default.Reset(this);
}

AudioSource& ProcessorSoundPool::PlaySound(AudioClip* clip, float volume, PoolLevel poolLevel, bool loop,
                                           float pitch) {
    ProcessorSoundPool* pool = DefaultOrNull();
    if (!pool) throw EngineError("ProcessorSoundPool.PlaySound: the sound pool does not exist");
    SoundPoolItem& item = pool->GetPool();
    AudioSource& source = *item.audioSource;
    source.SetClip(clip);
    source.SetLoop(false);
    source.SetVolume(volume);
    source.SetLoop(loop);
    source.SetPitch(pitch);
    source.Play();
    // Tagged on each play, because a reused item still carries the level of its previous sound.
    item.poolLevel = poolLevel;
    return source;
}

ProcessorSoundPool::SoundPoolItem& ProcessorSoundPool::GetPool() {
    for (SoundPoolItem& item : soundPool)
        if (AudioSource* s = item.audioSource.Get(); s && !s->IsPlaying()) return item;
    // The camera is needed only to add a source, and the throw comes before any object is created,
    // so the list stays as it was.
    MonoCamera* camera = MonoCamera::DefaultOrNull();
    Camera* cam = camera ? camera->cam.Get() : nullptr;
    if (!cam) throw EngineError("ProcessorSoundPool: the game camera is needed to hold new sound sources");
    SceneObject& holder = cam->GetScene().CreateObject("Sound Pool Item", &cam->GetTransform());
    SoundPoolItem item;
    item.audioSource = &holder.AddComponent<AudioSource>();
    soundPool.push_back(item);
    return soundPool.back();
}

void ProcessorSoundPool::DestroyPoolItem(std::size_t index) {
    SoundPoolItem& item = soundPool[index];
    if (AudioSource* s = item.audioSource.Get()) {
        s->GetScene().Destroy(s->Owner());
        s->Stop();
        item.audioSource.Reset();
    }
    item.idleTime = 0.0f;
    soundPool.erase(soundPool.begin() + static_cast<std::ptrdiff_t>(index));
}

void ProcessorSoundPool::ClearPull() {
    while (!soundPool.empty())
        DestroyPoolItem(0);
}

void ProcessorSoundPool::ClearPull(PoolLevel poolLevel) {
    // The index moves on only past a kept item, since erasing shifts the next one into the same
    // slot.
    for (std::size_t i = 0; i < soundPool.size();) {
        if (soundPool[i].poolLevel == poolLevel)
            DestroyPoolItem(i);
        else
            ++i;
    }
}

void ProcessorSoundPool::Tick(float /*delta*/) {
    const float real = Time::UnscaledDeltaTime();
    for (std::size_t i = 0; i < soundPool.size();) {
        SoundPoolItem& item = soundPool[i];
        const AudioSource* s = item.audioSource.Get();
        if (s && s->IsPlaying()) {
            item.idleTime = 0.0f;
        } else {
            item.idleTime += real;
            // With the defaults 300 and 5, six items silent for 301 seconds lose just the first:
            // the size is then 5, so the rest stay.
            if (item.idleTime > static_cast<float>(maxIdleTime) &&
                soundPool.size() > static_cast<std::size_t>(minPoolSize)) {
                DestroyPoolItem(i);
                continue;
            }
        }
        ++i;
    }
}

}  // namespace Orrery::Source
