/*
 * Runs localized labels in a scene and checks that their text and font follow the current
 * language. A label looks up its key in the first frame and from then on re-reads it when the
 * manager raises its change event. LocalizationSync handles the same event by choosing the
 * language's font, and it has to come before the labels. An exception in one handler leaves
 * SetLanguage and keeps the later handlers from running.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/app/Runtime.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Errors.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ui/localization/LocalizationManager.h"
#include "game/ui/localization/LocalizationSync.h"
#include "game/ui/localization/LocalizedRichText.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class LocalizedTextTest : public Orrery::Testing::EngineFixture {
  protected:
    LocalizedTextTest() {
        LocalizationManager::Reset();
        std::filesystem::create_directories(dir.Path() / "Localization");
        std::filesystem::create_directories(dir.Path() / "Fonts");
        std::ofstream(dir.Path() / "Localization" / "ui.csv")
            << "Key,English,Russian,German\nstart,Start,Старт,Los\n";
        // The tests compare the paths of these descriptions, and the .ttf files they name are not
        // created.
        std::ofstream(dir.Path() / "Fonts" / "latin.json")
            << R"({"type": "Font", "file": "Fonts/latin.ttf", "size": 40})";
        std::ofstream(dir.Path() / "Fonts" / "cyrillic.json")
            << R"({"type": "Font", "file": "Fonts/cyr.ttf", "size": 40})";
        AssetDatabase::SetRoot(dir.Path());
        // The language is fixed before anything looks up a text, so labels start in English
        // whatever an earlier test had set.
        Runtime::SetSystemLanguage(SystemLanguage::English);
        StartLayer();
        // The sync object is created ahead of any label, since the tests rely on its handler
        // running before theirs. German is left out of its fonts on purpose, although the table
        // has a German column.
        auto& sync = GetScene().CreateObject("Localization").AddComponent<LocalizationSync>();
        sync.dicLangFont = {{"English", "latin.json"}, {"Russian", "cyrillic.json"}};
    }
    ~LocalizedTextTest() override { LocalizationManager::Reset(); }
    RichTextLabel& Label(const char* key) {
        SceneObject& o = GetScene().CreateObject("Label", nullptr, std::make_unique<RectTransform>());
        auto& label = o.AddComponent<RichTextLabel>();
        // Setting the key after adding the component is early enough, because the lookup waits for
        // the first frame.
        o.AddComponent<LocalizedRichText>().LocalizationKey = key;
        return label;
    }
    Orrery::Testing::TempDirectory dir;
};

TEST_F(LocalizedTextTest, LabelsShowTheirKeyAndFollowTheLanguageWithItsFont) {
    RichTextLabel& label = Label("start");
    Frames(1);
    EXPECT_EQ(label.Text(), "Start");
    ASSERT_NE(label.GetFont(), nullptr);
    EXPECT_EQ(label.GetFont()->Path(), "Fonts/latin.json");
    LocalizationManager::SetLanguage("Russian");
    EXPECT_EQ(label.Text(), "Старт") << "the font is switched before labels re-read";
    EXPECT_EQ(label.GetFont()->Path(), "Fonts/cyrillic.json");
    LocalizationManager::SetCurFont(nullptr);
    EXPECT_NE(label.GetFont(), nullptr) << "a font change alone changes no label";
}

TEST_F(LocalizedTextTest, ALanguageWithoutAFontFailsTheChangeUnlessThereIsADefaultFont) {
    RichTextLabel& label = Label("start");
    Frames(1);
    // German has no entry in dicLangFont and no default font is set yet, so the sync handler
    // throws before the label's handler is reached.
    EXPECT_THROW(LocalizationManager::SetLanguage("German"), KeyNotFoundError);
    EXPECT_EQ(label.Text(), "Start") << "handlers after the failing one do not run";
    // With a default font the same change goes through: German falls back to latin.json, while
    // Russian still finds its own entry.
    GetScene().FindObjectOfType<LocalizationSync>()->defaultFont = "latin.json";
    LocalizationManager::SetLanguage("German");
    EXPECT_EQ(label.Text(), "Los");
    EXPECT_EQ(label.GetFont()->Path(), "Fonts/latin.json");
    LocalizationManager::SetLanguage("Russian");
    EXPECT_EQ(label.GetFont()->Path(), "Fonts/cyrillic.json") << "a listed language keeps its own font";
}

TEST_F(LocalizedTextTest, ALabelWhoseFirstLookupFailsDoesNotListen) {
    RichTextLabel& label = Label("missing");
    // A known text is set first, so that a failed lookup overwriting or clearing it would show.
    label.SetText("before");
    EXPECT_THROW(Frames(1), KeyNotFoundError);
    EXPECT_EQ(label.Text(), "before");
    // The count is taken after the failed frame. Setting even the same language raises the event,
    // so a label that had subscribed would look up its missing key again and throw from
    // SetLanguage.
    const std::size_t handlers = LocalizationManager::LocalizationChanged().HandlerCount();
    LocalizationManager::SetLanguage("English");
    EXPECT_EQ(label.Text(), "before");
    EXPECT_EQ(LocalizationManager::LocalizationChanged().HandlerCount(), handlers);
}

}  // namespace
