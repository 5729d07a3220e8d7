// Translation tables: anything is read or refused with an error, never a memory fault; and the input
// as a locale picks a language of what was read, or the fallback.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/localization/LocalizationLanguages.h"
#include "game/ui/localization/LocalizationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Orrery::Source::LocalizationDictionary dictionary;
    std::vector<std::string> languages;
    try {
        Orrery::Source::LocalizationTable::Merge(
            dictionary, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.csv", &languages);
    } catch (const std::runtime_error&) {
    } catch (const std::out_of_range&) {
    }
    const std::string_view locale(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 32));
    const std::string picked =
        Orrery::Source::LocalizationLanguages::ForLocale(dictionary, languages, locale, "English");
    if (picked != "English" && !dictionary.contains(picked)) __builtin_trap();
    return 0;
}
