// A language is one more column in the translation tables and nothing else: a copy of the shipped
// assets whose tables gain a Dutch column is played in Dutch on a Dutch system, the settings' language
// button steps through every language of the tables, Dutch among them, and the choice is kept for the
// next launch.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/app/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/GameBoot.h"
#include "game/ui/MonoPanelSettings.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Engine;
using Source::LocalizationManager;

/// Adds the column "Dutch" to every table of `folder`: its codes, its own name, and "nl:" and the key
/// for every other text.
void AddDutch(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::ostringstream out;
        std::string line;
        for (bool header = true; std::getline(in, line); header = false) {
            if (line.empty()) continue;
            const std::string key = line.substr(0, line.find(','));
            const std::string text = header                    ? "Dutch"
                                     : key == "language_codes" ? "nl"
                                     : key == "language_name"  ? "Nederlands"
                                                               : "nl:" + key;
            out << line << ", " << text << "\n";
        }
        in.close();
        std::ofstream(entry.path(), std::ios::trunc) << out.str();
    }
}

std::string LabelOf(const Button& button) {
    const Transform* child = button.GetTransform().Find("Label");
    return child ? child->Owner().GetComponent<RichTextLabel>()->Text() : "";
}

class LanguageColumnTest : public EngineFixture {
  protected:
    LanguageColumnTest() {
        std::filesystem::copy(ORRERY_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
        AddDutch(assets / "Localization");
    }
    ~LanguageColumnTest() override {
        app.Stop();
        LocalizationManager::Reset();
        Runtime::SetSystemLanguage(SystemLanguage::English);
    }
    /// A launch as a new process would make it: the tables are read again, the system's locale taken.
    void Launch(const char* locale) {
        app.Stop();
        LocalizationManager::Reset();
        Runtime::SetSystemLocale(locale);
        Source::GameBoot::Start(app, {assets, saves.Path(), "scenes/game.json"});
        Frames(2);
    }
    Button& LanguageButton() {
        return *GetScene()
                    .Find("Canvas/Settings")
                    ->GetComponent<Source::MonoPanelSettings>()
                    ->buttonLanguage.Get();
    }

    TempDirectory work, saves;
    std::filesystem::path assets = work.Path() / "assets";
};

TEST_F(LanguageColumnTest, ANewColumnIsChosenByItsLocaleSelectableAndKept) {
    Launch("nl_BE.UTF-8");
    EXPECT_EQ(LocalizationManager::Language(), "Dutch");
    SceneObject* start = GetScene().Find("Canvas/Menu/ButtonStart/Label");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetComponent<RichTextLabel>()->Text(), "nl:play") << "the labels show the new column";
    EXPECT_EQ(LabelOf(LanguageButton()), "Nederlands");

    // From Dutch, the last, the button visits every language of the tables in order and comes back,
    // naming each in itself.
    const std::vector<std::string> languages = LocalizationManager::Languages();
    ASSERT_GE(languages.size(), 3u);
    EXPECT_EQ(languages.back(), "Dutch") << "after the shipped languages, as its column comes last";
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        LanguageButton().OnClick().Invoke();
        visited.push_back(LocalizationManager::Language());
        EXPECT_EQ(LabelOf(LanguageButton()), LocalizationManager::GetValue("language_name", visited.back()));
    }
    EXPECT_EQ(visited, languages);

    // The choice is kept: the next launch, on an English system, plays in Dutch.
    Launch("en_US.UTF-8");
    EXPECT_EQ(LocalizationManager::Language(), "Dutch");
    EXPECT_EQ(GetScene().Find("Canvas/Menu/ButtonStart/Label")->GetComponent<RichTextLabel>()->Text(),
              "nl:play");
}

}  // namespace
}  // namespace Orrery::Testing
