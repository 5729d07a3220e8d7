#pragma once
// The languages the translation tables offer and how one is chosen: each column of a table is a
// language, and its "language_codes" row lists the locale codes it serves ("de", "pt_BR", "ru be uk").
// A system locale picks the language whose code matches it best; the settings step through the
// languages in the order their columns first appear.

#include <string>
#include <string_view>
#include <vector>

#include "game/ui/localization/LocalizationTable.h"

namespace Orrery::Source {

class LocalizationLanguages {
  public:
    LocalizationLanguages() = delete;

    /// The key whose text, in each language, is that language's locale codes separated by spaces.
    static constexpr std::string_view CodesKey = "language_codes";

    /// The language of `languages` (in `dictionary`) whose codes match `locale` ("de_DE", "pt-BR.UTF-8")
    /// best: a code equal to the locale, then a code of its language alone ("es" for "es_MX"), then a
    /// code of its language in another region ("pt_BR" for "pt_PT"); the first in `languages` among
    /// equals. `fallback` when no code matches.
    static std::string ForLocale(const LocalizationDictionary& dictionary,
                                 const std::vector<std::string>& languages, std::string_view locale,
                                 std::string_view fallback);
    /// The language after `current` in `languages`, the first after the last or for one not listed;
    /// `current` itself when there are none.
    static std::string After(const std::vector<std::string>& languages, std::string_view current);
};

}  // namespace Orrery::Source
