#pragma once
// A button that switches one on/off setting and says on its label, in the current language, which way
// it stands. The label follows the setting however it changes (a key, another panel) and the language.
// Each setting is a class of its own: what it reads, how it flips and the keys of its two captions.

#include <string>

#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoToggleButton : public Engine::CachedBehaviour, public Engine::ITick, public Engine::IContentCheck {
    ORRERY_TYPE(MonoToggleButton, Engine::CachedBehaviour)

    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::RichTextLabel> label;

    /// Flips the setting and rewrites the label.
    void Toggle();
    /// Rewrites the label when the setting or the language changed since it was last written.
    void Tick(float dt) override;
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;
    void HandleEnable() override;

    /// The setting as it stands now.
    virtual bool IsOn() const = 0;
    virtual void Flip() = 0;
    /// The key of the label's text for each way the setting stands.
    virtual const char* KeyOn() const = 0;
    virtual const char* KeyOff() const = 0;

  private:
    void Refresh();

    bool shownOn = false;
    std::string shownLanguage;
};

}  // namespace Orrery::Source
