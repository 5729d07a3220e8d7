#pragma once
// The authored description of one sound (clip, loop, volume), played through the sound pool.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "game/services/ProcessorSoundPool.h"

namespace Orrery::Source {

struct AudioPlayData {
    ORRERY_RECORD(AudioPlayData)

    Engine::Handle<Engine::AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    /// The pooled source this record last started its sound on (run time only; sources are shared).
    Engine::Handle<Engine::AudioSource> clipSource;

    /// Plays with looping off, then applies `loop` to the source.
    void Play(ProcessorSoundPool::PoolLevel poolLevel);
    /// Plays when a clip is authored; a record without one stays silent.
    void PlayIfAuthored(ProcessorSoundPool::PoolLevel poolLevel) {
        if (clip.Get()) Play(poolLevel);
    }
    /// Stops the last source this record used, if it still exists.
    void Stop();
};

}  // namespace Orrery::Source
