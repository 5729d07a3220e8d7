#pragma once
// Turns text keys into the words of the current language. The translation tables (every text asset in
// the resource folder "Localization") are read on first use; their columns are the languages. The language
// follows the system's locale at the first lookup (by each language's codes, see LocalizationLanguages)
// and can be set at any time, which tells every localized label to re-read its text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/ui/Font.h"
#include "game/ui/localization/FormatArgument.h"
#include "game/ui/localization/LocalizationTable.h"

namespace Orrery::Source {

class LocalizationManager {
  public:
    LocalizationManager() = delete;

    /// Raised every time CurFont is set.
    static Engine::Event<>& FontChanged() noexcept;
    /// Raised every time Language is set.
    static Engine::Event<>& LocalizationChanged() noexcept;
    /// Language name → (key → text): the loaded tables.
    static LocalizationDictionary& Dictionary() noexcept;
    /// The loaded languages in the order their columns first appear in the tables.
    static const std::vector<std::string>& Languages() noexcept;

    static const std::string& Language() noexcept;
    /// The font of the current language (nullptr for none).
    static Engine::Font* CurFont() noexcept;
    /// Stores the font and raises FontChanged.
    static void SetCurFont(Engine::Font* font);
    /// Stores the name (any, also the same again) and raises LocalizationChanged.
    static void SetLanguage(std::string language);

    /// Loads the tables of resource folder `path` unless a language is already loaded, then AutoLanguage.
    static void Read(std::string_view path);
    /// Sets Language to "English".
    static void AutoLanguage();
    /// The text of `localizationKey` in the current language; the first lookup reads the tables and takes
    /// the language whose codes match the system locale best, "English" when none does.
    static std::string Localize(std::string_view localizationKey);
    /// The same text as a composite format ({0}, {1,5}, {0:N2}, see CompositeFormat) filled with `args`;
    /// a FormatError names the key and the language.
    static std::string Localize(std::string_view localizationKey, const std::vector<FormatArgument>& args);
    /// The text of `localizationKey` in `column`; a key-not-found error for a missing language or key.
    static std::string GetValue(std::string_view localizationKey, std::string_view column);
    /// Every "[Newline]" replaced by a line feed.
    static std::string ReplaceMarkers(std::string_view text) {
        return LocalizationTable::ReplaceMarkers(text);
    }

    /// Forgets the tables and goes back to "English" (a new run, a new test).
    static void Reset();
};

}  // namespace Orrery::Source
