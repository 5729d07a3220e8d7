#pragma once
// Keeps the current font in step with the language: on every language change it loads the font asset
// named for the new language ("Fonts/" + name) and makes it the current font.

#include <map>
#include <string>

#include "engine/scene/Component.h"

namespace Orrery::Source {

class LocalizationSync : public Engine::Behaviour {
    ORRERY_TYPE(LocalizationSync, Engine::Behaviour)

    LocalizationSync();

    /// Language name → font asset name under "Fonts/".
    std::map<std::string, std::string> dicLangFont;

    /// A language missing from dicLangFont is a key-not-found error.
    void OnLocalizationChangedHandler();
};

}  // namespace Orrery::Source
