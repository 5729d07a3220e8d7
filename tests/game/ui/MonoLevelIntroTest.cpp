// The shipped level intro card: what it says of a level in both languages, what it leaves out for a
// level without a par or a name, and the setting that lets a won level begin without it.

#include "game/ui/MonoLevelIntro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/SpineFixture.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/LevelProgress.h"
#include "game/core/MonoLevelPar.h"
#include "game/ui/MonoUI.h"
#include "game/ui/localization/LocalizationManager.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

// Starts the real game on the shipped assets at a chosen level and reads the intro card back as a
// player would see it. StartAt saves the level index and hands over the card's controller; each
// test then changes the level, the language or the saved progress, calls Show and compares label
// texts and the play state. Level indexes are 0-based here while the card counts from 1, so
// StartAt(2) gives "Level 3".
class MonoLevelIntroTest : public Orrery::Testing::SpineFixture {
  protected:
    MonoLevelIntroTest() { assets = ORRERY_ASSETS_DIR; }

    /// The game started at level `levelIndex` (0-based), its menu open.
    MonoLevelIntro& StartAt(int levelIndex) {
        StartGame([levelIndex] { SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", levelIndex); });
        Frames(2);
        MonoLevelIntro* intro = MonoLevelIntro::DefaultOrNull();
        EXPECT_NE(intro, nullptr);
        return *intro;
    }

    /// The text of the card's label at `path` ("Card/Name"), or "(hidden)".
    static std::string Text(const MonoLevelIntro& intro, const std::string& path) {
        const Transform* node = &intro.card->GetTransform();
        // Walks one path segment per pass. "Card/Targets/Three" has 18 characters: the slashes at
        // 4 and 12 give "Card" and "Targets", then find returns npos, min clamps it to 18 and
        // "Three" is taken. That leaves from at 19, which ends the loop. A missing child ends it
        // early with a null node.
        for (std::size_t from = 0; node && from <= path.size();) {
            const std::size_t slash = std::min(path.find('/', from), path.size());
            node = node->Find(std::string_view(path).substr(from, slash - from));
            from = slash + 1;
        }
        if (!node || !node->Owner().ActiveInHierarchy()) return "(hidden)";
        // Best fit breaks long lines; the words are what matters here.
        std::string text = node->Owner().GetComponent<RichTextLabel>()->Text();
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }

    // %g drops trailing zeros, so 12.0 reads "12" and 7.5 stays "7.5".
    static std::string Seconds(float seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
        return text;
    }
};

TEST_F(MonoLevelIntroTest, TheCardSaysWhichLevelWhatIsNewAndTheTargetsInEachLanguage) {
    MonoLevelIntro& intro = StartAt(2);
    // Read from the scene, so the expected texts follow a retuned par: a par of 10 gives 10 s for
    // three stars and 20 s for two.
    const float par = Layer().levels[2].levelCtrl->Owner().GetComponent<MonoLevelPar>()->parSeconds;
    intro.Show();
    Frames(1);
    ASSERT_TRUE(intro.Shown());
    EXPECT_EQ(MonoUI::Default().CurState(), MonoUI::State::MainMenu) << "the card lies on the menu";
    EXPECT_FALSE(Layer().Playing()) << "the clock waits for the tap";
    const struct {
        const char* language;
        std::string set, level, name, three, two;
    } cases[] = {
        {"English", "First Steps", "Level 3", "Crossfire", "★★★ within " + Seconds(par) + " s",
         "★★ within " + Seconds(2.0f * par) + " s"},
        {"Russian", "Первые шаги", "Уровень 3", "Под огнём", "★★★ за " + Seconds(par) + " с",
         "★★ за " + Seconds(2.0f * par) + " с"},
    };
    for (const auto& c : cases) {
        // Show is not called again, so the open card itself has to change its texts within a
        // frame.
        LocalizationManager::SetLanguage(c.language);
        Frames(1);
        EXPECT_EQ(Text(intro, "Card/Set"), c.set);
        EXPECT_EQ(Text(intro, "Card/Level"), c.level);
        EXPECT_EQ(Text(intro, "Card/Name"), c.name);
        EXPECT_EQ(Text(intro, "Card/New"), LocalizationManager::Localize("level3_new"));
        EXPECT_EQ(Text(intro, "Card/Targets/Three"), c.three);
        EXPECT_EQ(Text(intro, "Card/Targets/Two"), c.two);
    }
    // The language is set by a static call, not on this fixture, so it is put back.
    LocalizationManager::SetLanguage("English");

    intro.Begin();
    EXPECT_TRUE(Layer().Playing());
    EXPECT_EQ(MonoUI::Default().CurState(), MonoUI::State::Play);
    EXPECT_FALSE(intro.Shown()) << "the card goes with the menu";
}

TEST_F(MonoLevelIntroTest, ALevelWithoutAParOrANameShowsOnlyWhatItHas) {
    MonoLevelIntro& intro = StartAt(0);
    SceneObject& level = Layer().levels[0].levelCtrl->Owner();
    // Both changes come before Show, so the card is filled from the changed level.
    GetScene().DestroyImmediate(*level.GetComponent<MonoLevelPar>());
    level.SetName("Level made later");
    intro.Show();
    Frames(1);
    EXPECT_EQ(Text(intro, "Card/Level"), "Level 1");
    for (const char* hidden : {"Card/Set", "Card/Name", "Card/New", "Card/Targets/Three"})
        EXPECT_EQ(Text(intro, hidden), "(hidden)") << hidden;
}

TEST_F(MonoLevelIntroTest, WithTheSettingAWonLevelBeginsWithoutItsCard) {
    const struct {
        bool skip, won, card;
    } cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "skip " << c.skip << ", won " << c.won);
        // Each case needs an empty save: the win recorded in the second case would otherwise count
        // in the third, which expects the card because its level is not won. The game is stopped
        // before its files are deleted.
        app.Stop();
        for (const auto& entry : std::filesystem::directory_iterator(saves.Path()))
            std::filesystem::remove_all(entry.path());
        MonoLevelIntro& intro = StartAt(1);
        MonoLevelIntro::SetSkipWonIntros(c.skip);
        if (c.won) LevelProgress::RecordWin(1, 9.0f, 2);
        // No frame runs before the checks: Show itself either puts up the card or starts play,
        // with no call to Begin.
        intro.Show();
        EXPECT_EQ(intro.Shown(), c.card);
        EXPECT_EQ(Layer().Playing(), !c.card);
        EXPECT_EQ(MonoLevelIntro::SkipWonIntros(), c.skip) << "kept in the preferences";
    }
}

}  // namespace
