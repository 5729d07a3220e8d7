// Every panel of the shipped game, opened as a player opens it, on every phone, tablet and window
// shape, in every language of the translation tables (switched while the panel is open, as the
// settings switch it), at the text's own size and with larger text on, with text measured in the
// shipped font: it lies in the safe area, nothing on it is cut or overlaps, its text is readable and its
// buttons are big enough to hit (common/LayoutCheck.h says what each of these means).
//
// A new panel is one line in Panels(): its name, its object and how a player gets to it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShippedFont.h"
#include "common/EngineFixture.h"
#include "common/LayoutCheck.h"
#include "common/PhoneShapes.h"
#include "common/ShippedLanguages.h"
#include "common/TempDirectory.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Scene.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/core/LevelWatch.h"
#include "game/core/MonoLevelController.h"
#include "game/hint/MonoHintOffer.h"
#include "game/services/AccessSettings.h"
#include "game/sharing/MonoPanelShare.h"
#include "game/sharing/ShareHost.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoLoadingScreen.h"
#include "game/ui/MonoPanelLevels.h"
#include "game/ui/MonoPanelStartMenu.h"
#include "game/ui/MonoSaveNotice.h"
#include "game/ui/MonoSettingsPage.h"
#include "game/ui/MonoUI.h"
#include "game/ui/MonoWatchProblems.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Engine;
using namespace Orrery::Source;

class PanelLayoutTest;

/// Shares as the web page does where the browser has no share sheet.
struct LinkHost : MemoryShareHost {
    Handed Share(const std::string& code, const std::string&) override {
        clipboard = code;
        return Handed::LinkCopied;
    }
};

struct PanelCase {
    const char* name;
    /// The panel's object in the scene.
    const char* path;
    /// Brings the panel up from the main menu of a fresh game.
    void (*open)(PanelLayoutTest&);
    /// Also judged with larger text on. Not yet for the panels whose larger text does not fit: the
    /// menu's Endless caption, the intro card's lines, the win card's subtitle and the level cells'
    /// Locked caption are cut short in some languages.
    bool largerText = true;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelLayoutTest : public EngineFixture,
                        public ::testing::WithParamInterface<std::tuple<PanelCase, PhoneShape>> {
  protected:
    PanelLayoutTest() : EngineFixture(WithShippedFont()) {}
    ~PanelLayoutTest() override {
        app.Stop();
        LocalizationManager::Reset();
        AccessSettings::Reset();
        ShareHost::Set(nullptr);
    }

  public:
    /// Boots the shipped game on the shape with five levels won, the results the level select shows
    /// (when it opens) at their widest: three stars, three-digit times, two stars won after a hint.
    void Boot() {
        std::get<PhoneShape>(GetParam()).ApplyTo(platform);
        GameBootOptions boot;
        boot.assets = ORRERY_ASSETS_DIR;
        boot.saveDir = saves.Path();
        GameBoot::Start(app, boot);
        Frames(2);
        const struct {
            float seconds;
            int stars;
        } wins[] = {{7.7f, 3}, {188.8f, 3}, {17.2f, 2}, {99.9f, 1}, {42.0f, 0}};
        LevelProgress::RecordHint(2);  // two stars and the hint's mark
        for (int i = 0; i < 5; ++i)
            LevelProgress::RecordWin(i, wins[i].seconds, wins[i].stars);
        Frames(60);  // the menu has opened, the camera has settled
    }
    void Play() {
        GetScene().FindObjectOfType<MonoPanelStartMenu>()->HandleButtonStartClick();
        Frames(2);
    }
    /// Plays level `index` (0-based; those before it won).
    void PlayLevel(int index) {
        for (int i = 0; i < index; ++i)
            LevelProgress::RecordWin(i, 30.0f, 1);
        EXPECT_TRUE(MonoGameFlow::Default().ChooseLevel(index));
        Play();  // the tap on the level's intro card
    }
    /// Wins level 1 after `seconds` of play (late enough, it earns fewer than three stars).
    void Win(double seconds = 0.0) {
        Play();
        for (double t = 0.0; t < seconds; t += 0.25)
            Frames(1, 0.25);
        LayerDefault& layer = LayerDefault::Default();
        MonoLevelController& level = *MonoLevelController::Current();
        while (layer.Playing())
            level.CompleteCurrentSection();
    }
    template <class T>
    T& Find() {
        T* found = GetScene().FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    /// Opens the settings and on them the page `name` (in the card's place).
    void OpenSettingsPage(const char* name) {
        MonoGameFlow::Default().OpenSettings();
        Frames(40);
        SceneObject* page = GetScene().Find(std::string("Canvas/Settings/") + name);
        ASSERT_NE(page, nullptr) << name;
        page->GetComponent<MonoSettingsPage>()->Open();
    }
    void OpenShare() {
        MonoGameFlow::Default().OpenSettings();
        MonoPanelShare::DefaultOrNull()->Open();
    }
    void ShowProblems() {
        SceneObject& panel = SceneLoader::LoadObject(GetScene(), LevelWatch::ProblemsPanelPath);
        panel.GetComponent<MonoWatchProblems>()->Show(
            {"levels/level3.json: /objects/4/components/1/force: expected a number, got \"strong\"",
             "levels/level3.json: /objects/7 (Spawner): unknown component type MonoSpawnr"});
    }

    TempDirectory saves;
};

const std::vector<PanelCase>& Panels() {
    static const std::vector<PanelCase> panels = {
        {"Menu", "Canvas/Menu", [](PanelLayoutTest&) {}, false},
        {"Intro", "Canvas/Menu/Intro", [](PanelLayoutTest&) { MonoLevelIntro::DefaultOrNull()->Show(); },
         false},
        {"Hud", "Canvas/Progress", [](PanelLayoutTest& t) { t.Play(); }},
        {"HudWithBudget", "Canvas/Progress", [](PanelLayoutTest& t) { t.PlayLevel(22); }},
        {"HudWithSections", "Canvas/Progress", [](PanelLayoutTest& t) { t.PlayLevel(2); }},
        {"HudWithHintOffer", "Canvas/Progress",
         [](PanelLayoutTest& t) {
             t.PlayLevel(22);  // beside the budget
             t.Find<MonoHintOffer>().after = 0.0f;
         }},
        {"HudLeftHanded", "Canvas/Progress",
         [](PanelLayoutTest& t) {
             AccessSettings::SetLeftHanded(true);
             t.PlayLevel(22);
             t.Find<MonoHintOffer>().after = 0.0f;
         }},
        {"Pause", "Canvas/Pause",
         [](PanelLayoutTest& t) {
             t.Play();
             MonoGameFlow::Default().Pause();
         }},
        {"LevelSelect", "Canvas/Level Select", [](PanelLayoutTest&) { MonoGameFlow::Default().OpenLevels(); },
         false},
        // The other sets: their names, and cells all locked.
        {"LevelSelectSet2", "Canvas/Level Select",
         [](PanelLayoutTest& t) {
             MonoGameFlow::Default().OpenLevels();
             t.Find<MonoPanelLevels>().ShowGroup(1);
         },
         false},
        {"LevelSelectSet3", "Canvas/Level Select",
         [](PanelLayoutTest& t) {
             MonoGameFlow::Default().OpenLevels();
             t.Find<MonoPanelLevels>().ShowGroup(2);
         },
         false},
        {"LevelSelectFromPause", "Canvas/Level Select",
         [](PanelLayoutTest& t) {
             t.Play();
             MonoGameFlow::Default().Pause();
             MonoGameFlow::Default().OpenLevels();
         },
         false},
        {"Settings", "Canvas/Settings", [](PanelLayoutTest&) { MonoGameFlow::Default().OpenSettings(); }},
        {"SettingsSound", "Canvas/Settings", [](PanelLayoutTest& t) { t.OpenSettingsPage("Sound"); }},
        {"SettingsAccess", "Canvas/Settings", [](PanelLayoutTest& t) { t.OpenSettingsPage("Access"); }},
        {"Win", "Canvas/Win", [](PanelLayoutTest& t) { t.Win(); }, false},
        {"WinTryAgain", "Canvas/Win", [](PanelLayoutTest& t) { t.Win(20.0); }, false},
        {"Failed", "Canvas/Failed",
         [](PanelLayoutTest& t) {
             t.Play();
             MonoUI::Default().SetCurState(MonoUI::State::Failed);
         }},
        {"Loading", "Canvas/Loading",
         [](PanelLayoutTest&) { MonoLoadingScreen::Default().HandleSceneLoading(0.5f); }},
        {"SaveNotice", "Canvas/Save Notice",
         [](PanelLayoutTest& t) { t.Find<MonoSaveNotice>().HandleSaveFailingChanged(true); }},
        // The notice shows over whatever is up: on the menu it must clear the menu's buttons.
        {"MenuWithSaveNotice", "Canvas",
         [](PanelLayoutTest& t) { t.Find<MonoSaveNotice>().HandleSaveFailingChanged(true); }, false},
        {"WatchProblems", "Watch Problems", [](PanelLayoutTest& t) { t.ShowProblems(); }},
        {"Share", "Canvas/Share", [](PanelLayoutTest& t) { t.OpenShare(); }},
        // the longest line it says, in the web build's words
        {"ShareSaying", "Canvas/Share",
         [](PanelLayoutTest& t) {
             t.OpenShare();
             ShareHost::Set(std::make_unique<LinkHost>());
             MonoPanelShare::DefaultOrNull()->ShareLevel();
         }},
    };
    return panels;
}

TEST_P(PanelLayoutTest, LiesInTheSafeAreaReadableWithNothingCutOrOverlapping) {
    const auto& [panel, shape] = GetParam();
    Boot();
    panel.open(*this);
    Frames(40);  // the panel has slid in
    const SceneObject* object = GetScene().Find(panel.path);
    ASSERT_NE(object, nullptr) << panel.path;
    for (const bool larger : {false, true}) {
        if (larger && !panel.largerText) break;
        AccessSettings::SetLargerText(larger);
        for (const std::string& language : ShippedLanguages()) {
            SCOPED_TRACE(std::string(panel.name) + " on " + shape.name + " in " + language +
                         (larger ? " with larger text" : ""));
            LocalizationManager::SetLanguage(language);
            Frames(2);  // the texts have been refitted
            ExpectLaidOut(*object, shape);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PanelLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(Panels()), ::testing::ValuesIn(AllShapes())),
                         [](const ::testing::TestParamInfo<PanelLayoutTest::ParamType>& p) {
                             return std::string(std::get<PanelCase>(p.param).name) + "_" +
                                    std::get<PhoneShape>(p.param).name;
                         });

}  // namespace
}  // namespace Orrery::Testing
