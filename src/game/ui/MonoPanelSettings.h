#pragma once
// The settings panel and the settings it keeps in the preferences store: the sound (SoundSettings; the
// sound button steps the effects' volume 100 % → 50 % → off → 100 %) and the language ("Language", a
// language of the translation tables; the language button steps through them all, live). Saved settings
// are applied when the panel is set up at start. The panel is opened and closed by MonoGameFlow.

#include <string_view>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/ui/Button.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoPanelSettings : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoPanelSettings, Engine::CachedBehaviour)

    static constexpr std::string_view SaveKeyLanguage = "Language";

    Engine::Handle<MonoPanel> panel;
    /// Each shows its setting on its child label "Label".
    Engine::Handle<Engine::Button> buttonSound;
    Engine::Handle<Engine::Button> buttonLanguage;

    /// The next sound volume step, saved and applied.
    void StepSoundVolume();
    /// The next language of the tables (after the last, the first), saved and applied.
    void SwitchLanguage();
    /// All sound muted, or back to the chosen volumes (the M key).
    static void ToggleMute();
    /// Writes the buttons' labels for the current settings.
    void Refresh();

  protected:
    /// Applies the saved settings and wires the buttons.
    void Setup() override;
};

}  // namespace Orrery::Source
