/*
 * Exercises the manager that turns keys into text in the current language. The first lookup reads
 * the CSV tables below the asset root's Localization directory, after which the language is chosen
 * from the system's locale or language, and language changes raise an event. The manager and the
 * runtime hold static state, so the tests reset them and write their tables before the lookup that
 * is to read them. Later tests cover missing keys, a failed read and formatted arguments.
 */
#include "game/ui/localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "common/TempDirectory.h"
#include "engine/app/Runtime.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Errors.h"

using namespace Orrery::Engine;
using Orrery::Source::LocalizationManager;

namespace {

class LocalizationManagerTest : public ::testing::Test {
  protected:
    LocalizationManagerTest() {
        LocalizationManager::Reset();
        std::filesystem::create_directories(dir.Path() / "Localization");
        AssetDatabase::SetRoot(dir.Path());
        // The handler notes the language at the moment of each event, so a test can see the order
        // of the changes and not just the last one.
        LocalizationManager::LocalizationChanged() +=
            [this] { changes.push_back(LocalizationManager::Language()); };
    }
    ~LocalizationManagerTest() override {
        LocalizationManager::Reset();
        // The system language is shared by the whole process, so it is put back for tests that
        // expect English.
        Runtime::SetSystemLanguage(SystemLanguage::English);
    }
    void Table(const char* name, const char* text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a lookup reads it.
        std::ofstream(dir.Path() / "Localization" / name) << text;
    }
    Orrery::Testing::TempDirectory dir;
    std::vector<std::string> changes;
};

TEST_F(LocalizationManagerTest, FirstLookupReadsTheTablesAndFollowsTheSystemLanguage) {
    Table("a_ui.csv",
          "Key,English,Russian,German\nlanguage_codes,en,ru be uk,de\nstart,Start,Старт,Los\n"
          "level,Level {0},Уровень {0},Level {0}\n");
    Table("b_more.csv", "Key,English,Spanish\nquit,Quit,Salir\n");
    // The Spanish codes come in a different table from the Spanish texts, so es_AR can be resolved
    // to Spanish only once all the tables are merged.
    Table("c_codes.csv", "Key,Spanish\nlanguage_codes,es\n");
    struct Case {
        const char* locale;
        const char* language;
    };
    for (const Case c : {Case{"uk_UA.UTF-8", "Russian"}, Case{"be_BY", "Russian"}, Case{"ru", "Russian"},
                         Case{"de_DE.UTF-8", "German"}, Case{"es_AR", "Spanish"}, Case{"fr_FR", "English"},
                         Case{"C", "English"}}) {
        // Reset makes the next lookup read the tables again, and with that choose a language for
        // the new locale. The recorded changes are cleared afterwards so that the count below
        // covers this case alone.
        LocalizationManager::Reset();
        changes.clear();
        Runtime::SetSystemLocale(c.locale);
        // Reading waits for a lookup, so one is needed before Language() can be checked.
        LocalizationManager::Localize("language_codes");  // every language has its codes
        EXPECT_EQ(LocalizationManager::Language(), c.language) << c.locale;
        ASSERT_EQ(changes.size(), 2u) << "English at the end of reading, then the system's language";
        EXPECT_EQ(changes[0], "English");
    }
    EXPECT_EQ(LocalizationManager::Languages(),
              (std::vector<std::string>{"English", "Russian", "German", "Spanish"}))
        << "languages in the order their columns first appear, over all tables";
    // The last locale of the loop was C, which gave English. Russian text now shows that setting
    // the system language alone takes its place: Ukrainian counts as uk, a code of the Russian
    // column.
    Runtime::SetSystemLanguage(SystemLanguage::Ukrainian);
    LocalizationManager::Reset();
    EXPECT_EQ(LocalizationManager::Localize("start"), "Старт") << "the system language alone, as a code";
    LocalizationManager::SetLanguage("English");
    EXPECT_EQ(LocalizationManager::Localize("quit"), "Quit") << "tables merge";
    EXPECT_EQ(LocalizationManager::Localize("level", {"3"}), "Level 3");
    changes.clear();
    LocalizationManager::SetLanguage("English");
    EXPECT_EQ(changes.size(), 1u) << "setting the same language still raises the event";
}

TEST_F(LocalizationManagerTest, MissingKeysLanguagesAndTables) {
    EXPECT_THROW(LocalizationManager::Localize("start"), KeyNotFoundError)
        << "no tables: the language is missing";
    // The table appears after a lookup has already failed for want of one. The error below names
    // the key and not the language, so finding no tables does not stop a later lookup from reading
    // them.
    Table("ui.csv", "Key,English\nstart,Start\n");
    try {
        LocalizationManager::Localize("nope");
        // FAIL ends the test here when nothing was thrown; otherwise the message check in the
        // handler would be skipped unnoticed.
        FAIL();
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Translation(value) not found: nope");
    }
    try {
        LocalizationManager::GetValue("start", "Klingon");
        FAIL();
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Language(Column) not found: English");
    }
}

TEST_F(LocalizationManagerTest, AReadingErrorKeepsWhatWasReadAndIsNotRetried) {
    // The second row for the key a makes the merge throw once A is stored. A second read would
    // throw again, so the last lookup returning A shows that a failed read still counts as done.
    Table("ui.csv", "Key,English\na,A\na,again\n");
    Runtime::SetSystemLanguage(SystemLanguage::Russian);
    EXPECT_THROW(LocalizationManager::Localize("a"), EngineError);
    EXPECT_EQ(LocalizationManager::Language(), "English");
    EXPECT_EQ(LocalizationManager::Localize("a"), "A") << "the tables are not read again";
}

TEST_F(LocalizationManagerTest, ArgumentsFillTheTranslationAndABadOneNamesTheKeyAndLanguage) {
    Table("ui.csv", "Key,English\ntime,{0:F1} s of {1:D2}\nbroken,Level {0\n");
    // F1 keeps one decimal, so 12.34 becomes 12.3, and D2 pads 7 to 07.
    EXPECT_EQ(LocalizationManager::Localize("time", {12.34f, 7}), "12.3 s of 07");
    try {
        LocalizationManager::Localize("broken", {1});
        FAIL();
    } catch (const FormatError& e) {
        // Offsets count from zero: "Level " takes 0 to 5, so the unclosed brace is at 6.
        EXPECT_STREQ(
            e.what(),
            "translation of \"broken\" in English: format \"Level {0\", item at offset 6: unclosed {");
    }
    EXPECT_EQ(LocalizationManager::ReplaceMarkers("a[Newline]b"), "a\nb");
}

}  // namespace
