/*
 * Checks how a language is chosen from a locale name and how the next language in a list is found.
 * CSV tables are merged into one dictionary while the same calls collect the language names in
 * column order. ForLocale then compares the locale with the language_codes cell of the listed
 * languages and returns the given fallback when none fits. After needs the list alone.
 */
#include "game/ui/localization/LocalizationLanguages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orrery::Source::LocalizationDictionary;
using Orrery::Source::LocalizationLanguages;
using Orrery::Source::LocalizationTable;

namespace {

/// Languages with the codes of the shipped table, a Portuguese of Portugal after the Brazilian one, and a
/// language without codes.
struct Tables {
    Tables() {
        // Brazilian Portuguese stands ahead of Portuguese on purpose: taking the first code that
        // shares the language part would answer pt and pt_AO with the Brazilian column. A cell may
        // hold several codes separated by spaces, as in "ru be uk".
        LocalizationTable::Merge(dictionary,
                                 "Key, English, Russian, German, Spanish, Brazilian Portuguese, Portuguese\n"
                                 "language_codes, en, ru be uk, de, es, pt_BR, pt pt_PT\n",
                                 "ui.csv", &languages);
        // Klingon gets no language_codes row, so it is listed and yet can match no locale.
        LocalizationTable::Merge(dictionary, "Key, Klingon\nlanguage_name, tlhIngan\n", "more.csv",
                                 &languages);
    }
    LocalizationDictionary dictionary;
    std::vector<std::string> languages;
};

TEST(LocalizationLanguages, TheLocalePicksTheLanguageWhoseCodeMatchesBest) {
    const Tables t;
    ASSERT_EQ(t.languages, (std::vector<std::string>{"English", "Russian", "German", "Spanish",
                                                     "Brazilian Portuguese", "Portuguese", "Klingon"}))
        << "in the order the columns first appear";
    // The encoding after the dot and the modifier after @ do not count, nor do letter case or the
    // choice between - and _. For pt_AO no region fits, so the bare pt code wins over pt_BR. A
    // region without a language, as in _DE, matches nothing, not even the code de.
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "German"},
        {"de", "German"},
        {"de-AT", "German"},
        {"es_MX", "Spanish"},
        {"es_ES@euro", "Spanish"},
        {"pt_BR", "Brazilian Portuguese"},
        {"pt-br", "Brazilian Portuguese"},
        {"pt_PT.UTF-8", "Portuguese"},
        {"pt", "Portuguese"},
        {"pt_AO", "Portuguese"},
        {"uk_UA", "Russian"},
        {"be", "Russian"},
        {"en_GB", "English"},
        {"fr_FR", "Fallback"},
        {"C", "Fallback"},
        {"", "Fallback"},
        {"_DE", "Fallback"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationLanguages::ForLocale(t.dictionary, t.languages, c.locale, "Fallback"),
                  c.language)
            << c.locale;
}

TEST(LocalizationLanguages, ACodeOfAnotherRegionServesWhenNothingCloserDoes) {
    LocalizationDictionary dictionary;
    std::vector<std::string> languages;
    // With pt_BR as the one Portuguese code, both another region (pt_PT) and no region (pt) settle
    // for it rather than for the fallback.
    LocalizationTable::Merge(dictionary, "Key, English, Brazilian Portuguese\nlanguage_codes, en, pt_BR\n",
                             "ui.csv", &languages);
    EXPECT_EQ(LocalizationLanguages::ForLocale(dictionary, languages, "pt_PT", "English"),
              "Brazilian Portuguese");
    EXPECT_EQ(LocalizationLanguages::ForLocale(dictionary, languages, "pt", "English"),
              "Brazilian Portuguese");
    EXPECT_EQ(LocalizationLanguages::ForLocale(dictionary, {}, "pt_BR", "English"), "English")
        << "only the listed languages count";
}

TEST(LocalizationLanguages, AfterStepsThroughEveryLanguageAndWraps) {
    const std::vector<std::string> languages{"English", "Russian", "German"};
    EXPECT_EQ(LocalizationLanguages::After(languages, "English"), "Russian");
    EXPECT_EQ(LocalizationLanguages::After(languages, "Russian"), "German");
    EXPECT_EQ(LocalizationLanguages::After(languages, "German"), "English");
    EXPECT_EQ(LocalizationLanguages::After(languages, "Klingon"), "English") << "one not listed";
    // An empty list has no first language to wrap to, so the current one comes back unchanged.
    EXPECT_EQ(LocalizationLanguages::After({}, "Klingon"), "Klingon");
}

}  // namespace
