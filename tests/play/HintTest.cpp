// "Show me" in the shipped game: the ghost plays the active section's drag from the level's solution
// file along its path while the real field stays put, every section of every level has one, a level won
// after a hint earns at most two stars (in the win and in the save), and the HUD offers the hint after
// 30 seconds of play without progress, not before.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelEntry.h"
#include "game/core/LevelProgress.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelResult.h"
#include "game/hint/MonoHintButton.h"
#include "game/hint/MonoHintGhost.h"
#include "game/hint/MonoHintOffer.h"
#include "game/level/MonoForceField.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoPanelStartMenu.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Engine;
using namespace Orrery::Source;
using nlohmann::json;

constexpr double Frame = 1.0 / 30.0;

/// The distance from `p` to the segment from `a` to `b`, on the floor's plane.
float OffSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float length = glm::dot(ab, ab);
    const float k = length > 0.0f ? std::clamp(glm::dot(ap, ab) / length, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * k);
}

class HintTest : public EngineFixture {
  protected:
    ~HintTest() override { app.Stop(); }

    /// Boots the shipped game on `level` (0-based), starts play and moves on to `section`.
    void Play(int level, int section = 0) {
        WriteLastLevelIndex(saves.Path(), level);
        GameBoot::Start(app, {ORRERY_ASSETS_DIR, saves.Path(), "scenes/game.json"});
        Frames(2, Frame);
        GetScene().FindObjectOfType<MonoPanelStartMenu>()->HandleButtonStartClick();
        for (int s = 0; s < section; ++s)
            MonoLevelController::Current()->CompleteCurrentSection();
        Frames(40, Frame);  // the camera has arrived at the section
    }
    /// Asks for the hint as a player does: the pause button, then "Show me" on the pause panel.
    void AskForTheHint() {
        MonoGameFlow::Default().Pause();
        Frames(2, Frame);
        SceneObject* button = GetScene().Find("Canvas/Pause/Card/ButtonPauseHint");
        ASSERT_NE(button, nullptr);
        button->GetComponent<MonoHintButton>()->Tap();
        EXPECT_FALSE(MonoGameFlow::Default().Paused()) << "the hint plays over the running level";
        ASSERT_TRUE(MonoHintGhost::Default().Playing());
    }
    /// The ghost field on screen now, or nullptr.
    SceneObject* Ghost() {
        SceneObject* root = GetScene().Find("Hint Ghost");
        if (!root) return nullptr;
        for (int i = 0; i < root->GetTransform().ChildCount(); ++i) {
            SceneObject& child = root->GetTransform().GetChild(i).Owner();
            if (child.ActiveInHierarchy() && !child.DestroyPending()) return &child;
        }
        return nullptr;
    }

    TempDirectory saves;
};

// Level 8 moves a different field in each of its three sections.
TEST_F(HintTest, TheGhostSlidesAlongTheSolutionsDragWhileTheRealFieldStaysPut) {
    std::ifstream file(std::string(ORRERY_ASSETS_DIR) + "/levels/level8.solution.json");
    const json solution = json::parse(file);
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE("section " + std::to_string(section));
        Play(7, section);
        const json& drag = solution.at("events").at(static_cast<std::size_t>(section));
        SceneObject* fieldObject = GetScene().Find(drag.at("drag").get<std::string>().substr(1));
        ASSERT_NE(fieldObject, nullptr);
        const MonoForceField& field = *fieldObject->GetComponent<MonoForceField>();
        const Vec3 from = field.GetTransform().Position();
        const Vec3 to(drag.at("to")[0].get<float>(), from.y, drag.at("to")[1].get<float>());

        AskForTheHint();
        bool atStart = false, atEnd = false, fingerShown = false;
        const int frames = static_cast<int>(MonoHintGhost::Default().Path().Duration() / Frame) + 10;
        for (int i = 0; i < frames && MonoHintGhost::Default().Playing(); ++i) {
            Frames(1, Frame);
            EXPECT_EQ(field.GetTransform().Position(), from) << "the real field is not moved";
            const SceneObject* ghost = Ghost();
            if (!MonoHintGhost::Default().Playing()) break;
            ASSERT_NE(ghost, nullptr) << "frame " << i;
            EXPECT_EQ(ghost->Name(), fieldObject->Name());
            const Vec3 at = ghost->GetTransform().Position();
            EXPECT_LT(OffSegment(at, from, to), 1e-3f) << "frame " << i << ": off the drag's line";
            EXPECT_NEAR(at.y, from.y, 0.05f);
            atStart = atStart || glm::distance(at, from) < 0.05f;
            atEnd = atEnd || glm::distance(Vec3(at.x, from.y, at.z), to) < 1e-3f;
            const SceneObject* finger = GetScene().Find("Canvas/Progress/Hint Finger");
            fingerShown = fingerShown || (finger && finger->ActiveInHierarchy());
        }
        EXPECT_TRUE(atStart) << "it starts on the field";
        EXPECT_TRUE(atEnd) << "it ends where the solution lets the field go";
        EXPECT_TRUE(fingerShown);
        EXPECT_FALSE(MonoHintGhost::Default().Playing()) << "it ends on its own";
        Frames(1, Frame);
        EXPECT_EQ(Ghost(), nullptr);
        app.Stop();
    }
}

TEST_F(HintTest, TheGhostStopsWithTheSectionAndKeepsInsideTheLevelsRectangle) {
    Play(0);
    MonoLevelController& level = *MonoLevelController::Current();
    level.size = Vec2(2.0f, 2.0f);  // Field A's target (0.5, -2) lies outside
    AskForTheHint();
    const Vec3 end = MonoHintGhost::Default().Path().Moves().back().to;
    EXPECT_NEAR(end.x, 0.5f, 1e-4f);
    EXPECT_NEAR(end.z, -1.0f, 1e-4f) << "kept in the rectangle, as the level controller keeps a field";
    Frames(10, Frame);
    ASSERT_NE(Ghost(), nullptr);
    LayerDefault::Default().Restart();
    Frames(1, Frame);
    EXPECT_FALSE(MonoHintGhost::Default().Playing()) << "a restart takes the ghost away";
    EXPECT_EQ(Ghost(), nullptr);
}

TEST_F(HintTest, EverySectionOfEveryLevelHasAHint) {
    const int levels = static_cast<int>(ShippedLevels().size());
    for (int index = 0; index < levels; ++index) {
        Play(index);
        MonoLevelController& level = *MonoLevelController::Current();
        for (std::size_t section = 0; section < level.sections.size(); ++section) {
            EXPECT_TRUE(MonoHintGhost::Default().Available())
                << "level " << index + 1 << ", section " << section;
            if (section + 1 < level.sections.size()) level.CompleteCurrentSection();
        }
        app.Stop();
    }
}

// Two drags of one field in one section: the second starts where the first let go. A solution that is
// not a script costs the level its hint, with a line naming the file and the place.
TEST_F(HintTest, AScriptsLaterDragStartsWhereItsEarlierOneEndedAndABrokenScriptGivesNoHint) {
    Play(0);
    AssetDatabase::Add("levels/level1.solution.json", std::make_unique<TextAsset>(R"({"events": [
        {"t": 1, "drag": "/Levels/Level 1/Section 0/Field A", "to": [2, -2], "seconds": 0.5},
        {"t": 2, "tap": "ButtonPause"},
        {"t": 3, "drag": "/Levels/Level 1/Section 0/Field A", "to": [-1, 3], "seconds": 3}]})"));
    LevelEntry::Choose(LayerDefault::Default(), 1);  // another level, then back: the script is read again
    LevelEntry::Choose(LayerDefault::Default(), 0);
    GetScene().FindObjectOfType<MonoPanelStartMenu>()->HandleButtonStartClick();
    Frames(2, Frame);
    ASSERT_TRUE(MonoHintGhost::Default().Play());
    const std::vector<HintMove>& moves = MonoHintGhost::Default().Path().Moves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].from, moves[0].to);
    EXPECT_FLOAT_EQ(moves[1].seconds, 3.0f);

    AssetDatabase::Add("levels/level2.solution.json",
                       std::make_unique<TextAsset>(R"({"events": [{"t": 1, "drag": 7, "to": [0, 0]}]})"));
    LevelEntry::Choose(LayerDefault::Default(), 1);
    GetScene().FindObjectOfType<MonoPanelStartMenu>()->HandleButtonStartClick();
    Frames(2, Frame);
    EXPECT_FALSE(MonoHintGhost::Default().Available());
    EXPECT_FALSE(MonoHintGhost::Default().Play());
    bool said = false;
    for (const LogEntry& entry : Log::Memory())
        said = said || entry.line.find("levels/level2.solution.json: /events/0/drag:") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(HintTest, ALevelWonAfterAHintEarnsAtMostTwoStars) {
    for (const bool hint : {false, true}) {
        SCOPED_TRACE(hint ? "after a hint" : "without one");
        TempDirectory fresh;
        WriteLastLevelIndex(fresh.Path(), 0);
        GameBoot::Start(app, {ORRERY_ASSETS_DIR, fresh.Path(), "scenes/game.json"});
        Frames(2, Frame);
        GetScene().FindObjectOfType<MonoPanelStartMenu>()->HandleButtonStartClick();
        Frames(30, Frame);
        if (hint) AskForTheHint();
        MonoLevelController::Current()->CompleteCurrentSection();  // well within the par
        Frames(2, Frame);
        const int stars = hint ? 2 : 3;
        EXPECT_EQ(MonoLevelResult::Default().LastStars(), stars) << "the win panel's stars";
        EXPECT_EQ(LevelProgress::Stars(0), stars) << "the saved stars";
        EXPECT_EQ(LevelProgress::StarsWithHint(0), hint);
        app.Stop();
    }
}

TEST_F(HintTest, TheHudOffersTheHintAfterThirtySecondsWithoutProgressNotBefore) {
    Play(0);  // level 1 without a drag: no ball reaches the receiver
    const MonoHintOffer& offer = *GetScene().FindObjectOfType<MonoHintOffer>();
    SceneObject* view = GetScene().Find("Canvas/Progress/ButtonShowMe");
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(offer.after, 30.0f);
    MonoGameFlow::Default().Pause();
    Frames(300, Frame);  // ten seconds paused count for nothing
    MonoGameFlow::Default().Resume();
    while (offer.QuietSeconds() < 29.8f) {
        Frames(1, Frame);
        ASSERT_FALSE(offer.Offered()) << offer.QuietSeconds() << " s";
        ASSERT_FALSE(view->ActiveSelf());
    }
    Frames(12, Frame);
    EXPECT_TRUE(offer.Offered()) << offer.QuietSeconds() << " s";
    EXPECT_TRUE(view->ActiveSelf());
    // Taken: the ghost plays, the offer goes and the wait starts again.
    view->GetComponent<MonoHintButton>()->Tap();
    Frames(1, Frame);
    EXPECT_TRUE(MonoHintGhost::Default().Playing());
    EXPECT_FALSE(offer.Offered());
    EXPECT_FALSE(view->ActiveSelf());
    while (MonoHintGhost::Default().Playing())
        Frames(1, Frame);
    Frames(30, Frame);
    EXPECT_FALSE(offer.Offered()) << "a full wait again after the hint";
}

}  // namespace
}  // namespace Orrery::Testing
