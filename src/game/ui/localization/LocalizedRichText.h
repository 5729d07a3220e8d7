#pragma once
// Shows the translation of its key on the rich text label of its object, in the current font, and
// re-reads it at every language change.

#include <string>

#include "engine/content/ContentCheck.h"
#include "engine/scene/Component.h"

namespace Orrery::Source {

class LocalizedRichText : public Engine::Behaviour, public Engine::IContentCheck {
    ORRERY_TYPE(LocalizedRichText, Engine::Behaviour)

    std::string LocalizationKey;

    /// Sets the label's text to the key's translation and its font to the current font.
    void Localize();
    /// Once the tables were checked at start (LocalizationCheck), every language must have the key.
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    bool subscribed_ = false;
};

}  // namespace Orrery::Source
