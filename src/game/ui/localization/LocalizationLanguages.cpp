/*
 * Picks a language for a system locale and steps through the list of languages. ForLocale puts the
 * locale and each code from a language's codes text through the same Parse, scores each pair with
 * Match and keeps the best score. After works on the list alone and needs no dictionary.
 */
#include "game/ui/localization/LocalizationLanguages.h"

#include <algorithm>

namespace Orrery::Source {

namespace {

/// A locale code as language and region: "pt-br.UTF-8" → {"pt", "BR"}.
struct Locale {
    // Parse leaves the language in lower case and the region in upper case, so Match can compare
    // them directly; the region is empty when the code has none.
    std::string language, region;
};

Locale Parse(std::string_view code) {
    Locale locale;
    bool inRegion = false;
    for (const char c : code) {
        // Drops the encoding or modifier: "de_DE@euro" is read as "de" and "DE".
        if (c == '.' || c == '@') break;
        if (c == '_' || c == '-') {
            // Everything after the first separator joins the region and further separators are
            // dropped, so "zh-Hant-TW" gets the region "HANTTW".
            inRegion = true;
            continue;
        }
        if (inRegion)
            locale.region += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        else
            locale.language += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return locale;
}

/// How well `code` serves `locale`: 3 the same, 2 its language alone, 1 its language in another region.
int Match(const Locale& code, const Locale& locale) {
    // The empty test keeps a blank code or locale from matching another blank one.
    if (code.language.empty() || code.language != locale.language) return 0;
    // Two empty regions are equal as well, so "es" for "es" scores 3.
    if (code.region == locale.region) return 3;
    return code.region.empty() ? 2 : 1;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // The last word has no blank after it; min turns the npos of that search into the end of
        // the text.
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

}  // namespace

std::string LocalizationLanguages::ForLocale(const LocalizationDictionary& dictionary,
                                             const std::vector<std::string>& languages,
                                             std::string_view locale, std::string_view fallback) {
    const Locale wanted = Parse(locale);
    std::string_view best = fallback;
    int bestMatch = 0;
    for (const std::string& language : languages) {
        const auto texts = dictionary.find(language);
        // A language without texts or without a codes row is passed over, so it can be returned
        // only as the fallback.
        if (texts == dictionary.end()) continue;
        const auto codes = texts->second.find(std::string(CodesKey));
        if (codes == texts->second.end()) continue;
        // For "es_MX", a first language with "es_ES" scores 1 and a later one with "es" scores 2
        // and replaces it. The strict comparison leaves an equal score with the earlier language.
        for (const std::string_view code : Words(codes->second))
            if (const int match = Match(Parse(code), wanted); match > bestMatch) {
                bestMatch = match;
                best = language;
            }
    }
    return std::string(best);
}

std::string LocalizationLanguages::After(const std::vector<std::string>& languages,
                                         std::string_view current) {
    if (languages.empty()) return std::string(current);
    const auto it = std::find(languages.begin(), languages.end(), current);
    // The test for an unlisted language must come first, since std::next may not be applied to the
    // end iterator.
    if (it == languages.end() || std::next(it) == languages.end()) return languages.front();
    return *std::next(it);
}

}  // namespace Orrery::Source
