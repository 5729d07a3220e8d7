#pragma once
// The settings panel's intro button: a tap switches between showing every level's intro card and
// skipping the cards of levels already won (MonoLevelIntro::SkipWonIntros, kept in the preferences
// store). Its label says which, in the current language.
//
//   {"type": "MonoIntroToggle", "button": ".#Button", "label": "./Label#RichTextLabel"}

#include <string>

#include "engine/content/ContentCheck.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoIntroToggle : public Engine::CachedBehaviour, public Engine::ITick, public Engine::IContentCheck {
    ORRERY_TYPE(MonoIntroToggle, Engine::CachedBehaviour)

    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::RichTextLabel> label;

    void Toggle();
    /// Rewrites the label when the language changed since it was last written.
    void Tick(float dt) override;
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;
    void HandleEnable() override;

  private:
    void Refresh();

    std::string shownLanguage;
};

}  // namespace Orrery::Source
