#pragma once
// The pause panel's sound button: a tap mutes all sound, music included, or brings it back at the volumes
// the player chose (the same setting, kept in the preferences store, that the M key changes). Its label
// shows the current state in the current language and follows changes made elsewhere.

#include <string>

#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoSoundToggle : public Engine::CachedBehaviour, public Engine::ITick, public Engine::IContentCheck {
    ORRERY_TYPE(MonoSoundToggle, Engine::CachedBehaviour)

    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::RichTextLabel> label;

    /// Muted, or back to the chosen volumes.
    void Toggle();
    /// Rewrites the label when the sound state or the language changed since it was last written.
    void Tick(float dt) override;
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;
    void HandleEnable() override;

  private:
    void Refresh();

    bool shownOn = false;
    std::string shownLanguage;
};

}  // namespace Orrery::Source
