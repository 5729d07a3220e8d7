#pragma once
// Keeps the current font in step with the language: on every language change it loads the font asset
// named for the new language ("Fonts/" + name) and makes it the current font. A language the map does not
// name takes defaultFont, so a language added to the tables needs no entry when the font covers it.

#include <map>
#include <string>

#include "engine/scene/Component.h"

namespace Orrery::Source {

class LocalizationSync : public Engine::Behaviour {
    ORRERY_TYPE(LocalizationSync, Engine::Behaviour)

    LocalizationSync();

    /// Language name → font asset name under "Fonts/".
    std::map<std::string, std::string> dicLangFont;
    /// The font asset name under "Fonts/" for a language dicLangFont does not name.
    std::string defaultFont;

    /// A language missing from dicLangFont while defaultFont is empty is a key-not-found error.
    void OnLocalizationChangedHandler();
};

}  // namespace Orrery::Source
