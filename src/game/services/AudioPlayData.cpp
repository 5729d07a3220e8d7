/*
 * Starts an authored sound on a source borrowed from the pool and remembers that source, so that
 * Stop can reach it later.
 */
#include "game/services/AudioPlayData.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Source {

ORRERY_DEFINE_TYPE(AudioPlayData, "Orrery.Source.AudioPlayData") {
    type.Field("clip", &AudioPlayData::clip);
    type.Field("loop", &AudioPlayData::loop);
    type.Field("volume", &AudioPlayData::volume);
}

void AudioPlayData::Play(ProcessorSoundPool::PoolLevel poolLevel) {
    Engine::AudioSource& source = ProcessorSoundPool::PlaySound(clip.Get(), volume, poolLevel, false);
    // Each Play overwrites the handle, so Stop reaches only the latest source.
    clipSource = &source;
    source.SetLoop(loop);
}

void AudioPlayData::Stop() {
    if (Engine::AudioSource* s = clipSource.Get()) s->Stop();
}

}  // namespace Orrery::Source
