#pragma once
// The music: one calm loop for each set of levels, played as a stream (LoopSynth) from the start; in the
// browser it is heard from the first tap, when the page may sound. Moving to another set fades the new
// loop in over the old one fading out; the music dips under the win fanfare and comes back; it is held
// with the rest of play while the game is paused (MonoGameFlow holds what plays); its level follows the
// player's music volume and mute (SoundSettings). A set of levels more is a recipe file and a line here.
//
//   {"type": "MonoMusic", "loops": [{"fromLevel": 1, "loop": "music/meadow.json"},
//                                   {"fromLevel": 11, "loop": "music/tide.json"}]}

#include <array>
#include <vector>

#include "engine/audio/IAudioDevice.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "game/feedback/DataMusicLoop.h"

namespace Orrery::Source {

class MonoMusic : public Engine::CachedBehaviour, public Engine::ITick, public Engine::IContentCheck {
    ORRERY_TYPE(MonoMusic, Engine::CachedBehaviour)

    struct Entry {
        ORRERY_RECORD(Entry)
        /// The first level (1-based) this loop plays under; it plays until the next entry's level.
        int fromLevel = 1;
        Engine::Handle<DataMusicLoop> loop;
    };

    /// In rising order of fromLevel.
    std::vector<Entry> loops;
    /// The music's level at full music volume, 0..1 (beside the effects at theirs).
    float volume = 0.5f;
    /// Seconds in which one set's loop gives way to the next.
    float crossfadeSeconds = 3.0f;
    /// The music's level under the win fanfare, as a share of its own, for `duckSeconds` after a win.
    float duckVolume = 0.3f;
    float duckSeconds = 2.5f;

    MonoMusic();
    /// The most recently created one, or nullptr.
    static MonoMusic* DefaultOrNull() noexcept { return _default.Get(); }

    /// On real time: follows the level being played, the win, the settings; stands still while paused.
    void Tick(float dt) override;
    /// The loop level `levelIndex` (0-based) plays under: the last entry from that level or before it.
    const DataMusicLoop* LoopFor(int levelIndex) const noexcept;
    /// The loop playing or fading in now, and its voice (empty when none); for tests.
    const DataMusicLoop* CurrentLoop() const noexcept;
    Engine::AudioVoice CurrentVoice() const noexcept;
    /// Loops sounding now, those fading out included.
    int SoundingCount() const noexcept;

    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void HandleDisable() override;

  private:
    struct Track {
        Engine::AudioVoice voice;
        Engine::Handle<DataMusicLoop> loop;
        /// 0 (silent) to 1 (full); rising for the current loop, falling for the ones leaving.
        float fade = 0.0f;
        bool leaving = false;
        bool used = false;
    };

    Track* Current() noexcept;
    void Begin(DataMusicLoop& loop);
    void StopAll() noexcept;

    std::array<Track, 3> tracks{};
    /// The share of the music's level the win fanfare leaves it, and the seconds it stays down.
    float duck = 1.0f;
    float duckLeft = 0.0f;
    bool wasWon = false;
    /// Seconds until a loop the device refused is asked for again.
    float retryIn = 0.0f;
    static inline Engine::Handle<MonoMusic> _default;
};

}  // namespace Orrery::Source
