#pragma once
// Plays short sounds on reused audio sources: hands out a source that is not playing, grows the pool
// when all are busy, and removes sources silent for more than five minutes while it holds more than
// five. Each source is tagged with a level so a level's sounds can be cleared apart from global ones.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/framework/Processor.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class ProcessorSoundPool : public Engine::Processor, public Engine::ITick {
    ORRERY_TYPE(ProcessorSoundPool, Engine::Processor)

    enum class PoolLevel : std::int32_t { GameLevel = 0, Global = 1 };

    struct SoundPoolItem {
        Engine::Handle<Engine::AudioSource> audioSource;
        PoolLevel poolLevel = PoolLevel::GameLevel;
        /// Real seconds the source has been silent.
        float idleTime = 0.0f;
    };

    ProcessorSoundPool();
    static ProcessorSoundPool& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static ProcessorSoundPool* DefaultOrNull() noexcept { return _default.Get(); }

    /// Plays `clip` on a free pooled source and returns it.
    static Engine::AudioSource& PlaySound(Engine::AudioClip* clip, float volume, PoolLevel poolLevel,
                                          bool loop) {
        return PlaySound(clip, volume, poolLevel, loop, 1.0f);
    }
    /// The same at `pitch` (the playback rate, 0.5..2); the source keeps it only for this sound.
    static Engine::AudioSource& PlaySound(Engine::AudioClip* clip, float volume, PoolLevel poolLevel,
                                          bool loop, float pitch);
    static Engine::AudioSource& PlaySound(Engine::AudioClip* clip) {
        return PlaySound(clip, 1.0f, PoolLevel::GameLevel, false);
    }

    /// The first item whose source is not playing, or a new one under the game camera.
    SoundPoolItem& GetPool();
    /// Destroys every item.
    void ClearPull();
    /// Destroys every item of `poolLevel`.
    void ClearPull(PoolLevel poolLevel);
    void DestroyPoolItem(std::size_t index);

    void Tick(float delta) override;
    void Dispose() override { ClearPull(); }

    const std::vector<SoundPoolItem>& SoundPool() const noexcept { return soundPool; }

    std::int32_t maxIdleTime = 300;
    std::int32_t minPoolSize = 5;

  private:
    std::vector<SoundPoolItem> soundPool;
    static inline Engine::Handle<ProcessorSoundPool> _default;
};

}  // namespace Orrery::Source

ORRERY_ENUM_NAMES(Orrery::Source::ProcessorSoundPool::PoolLevel, {"GameLevel", 0}, {"Global", 1})
