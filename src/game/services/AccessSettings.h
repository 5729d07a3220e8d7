#pragma once
// The settings that make the game easier to see and hold, kept in the preferences store:
// - "ReduceMotion": nothing sweeps or bursts. The camera cuts to the next section instead of blending,
//   panels appear and go at once, and no particles burst (MonoReducedMotion, MonoFeedbackEffects).
// - "LargerText": the text a player reads at its smallest one step (LargerTextScale) larger: every
//   fitted label whose smallest size is under LargerTextBelow (body text, badges, button captions);
//   titles and the menu's display are large already (BestFitText's text scale).
// - "LeftHanded": the HUD's row, its pause button with it, swaps sides (MonoOrientationLayout).
// All off until the player turns them on. Load applies the saved ones at start; each setter saves,
// applies and raises Changed.

#include <string_view>

#include "engine/core/Delegate.h"

namespace Orrery::Source {

class AccessSettings {
  public:
    AccessSettings() = delete;

    static constexpr std::string_view SaveKeyReduceMotion = "ReduceMotion";
    static constexpr std::string_view SaveKeyLargerText = "LargerText";
    static constexpr std::string_view SaveKeyLeftHanded = "LeftHanded";
    /// How much larger the larger text is: one step of the type scale.
    static constexpr float LargerTextScale = 1.2f;
    /// Labels whose smallest size (canvas units) is under this grow; the title roles start at it.
    static constexpr float LargerTextBelow = 60.0f;

    static bool ReduceMotion() noexcept;
    static bool LargerText() noexcept;
    static bool LeftHanded() noexcept;
    static void SetReduceMotion(bool on);
    static void SetLargerText(bool on);
    static void SetLeftHanded(bool on);

    /// Reads the three settings from the preferences (a setting that cannot be read stays off) and
    /// applies them; raises Changed.
    static void Load();
    /// Raised after any setting changed or was loaded.
    static Engine::Event<>& Changed() noexcept;
    /// Everything off and applied, nothing saved (a new run, a new test).
    static void Reset();
};

}  // namespace Orrery::Source
