#pragma once
// Whether the game vibrates, kept in the preferences store ("Haptics"; on unless the player turned it
// off in the settings).

#include <string_view>

namespace Orrery::Source {

class HapticSettings {
  public:
    HapticSettings() = delete;

    static constexpr std::string_view SaveKeyHaptics = "Haptics";

    /// Reads the saved setting (on where none is saved).
    static void Load();
    static bool Enabled() noexcept { return _enabled; }
    /// Saves and applies.
    static void SetEnabled(bool enabled);

  private:
    static inline bool _enabled = true;
};

}  // namespace Orrery::Source
