#pragma once
// The player's sound settings, kept in the preferences store: the effects' volume ("SoundVolume", 0..1),
// the music's volume ("MusicVolume", 0..1) and whether all sound is muted ("SoundMuted"; the pause
// panel's sound button and the M key). Muting keeps both volumes, so unmuting brings back what the
// player chose. The effects' volume reaches every sound started from then on (Audio::EffectsVolume);
// the music follows MusicLevel.

#include <string_view>

namespace Orrery::Source {

class SoundSettings {
  public:
    SoundSettings() = delete;

    static constexpr std::string_view SaveKeyEffectsVolume = "SoundVolume";
    static constexpr std::string_view SaveKeyMusicVolume = "MusicVolume";
    static constexpr std::string_view SaveKeyMuted = "SoundMuted";
    static constexpr float DefaultMusicVolume = 0.8f;

    /// Reads the saved settings (defaults where none are saved) and applies them.
    static void Load();

    static float EffectsVolume() noexcept { return _effects; }
    static float MusicVolume() noexcept { return _music; }
    static bool Muted() noexcept { return _muted; }
    /// Each clamps to 0..1 (or takes the flag), saves and applies.
    static void SetEffectsVolume(float volume);
    static void SetMusicVolume(float volume);
    static void SetMuted(bool muted);

    /// What the music plays at now: its volume, or 0 while muted.
    static float MusicLevel() noexcept { return _muted ? 0.0f : _music; }

  private:
    static void Apply() noexcept;

    static inline float _effects = 1.0f;
    static inline float _music = DefaultMusicVolume;
    static inline bool _muted = false;
};

}  // namespace Orrery::Source
