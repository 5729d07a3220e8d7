#pragma once
// Shows the translation of its key on the rich text label of its object, in the current font, and
// re-reads it at every language change.

#include <string>

#include "engine/scene/Component.h"

namespace Orrery::Source {

class LocalizedRichText : public Engine::Behaviour {
    ORRERY_TYPE(LocalizedRichText, Engine::Behaviour)

    std::string LocalizationKey;

    /// Sets the label's text to the key's translation and its font to the current font.
    void Localize();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    bool subscribed_ = false;
};

}  // namespace Orrery::Source
