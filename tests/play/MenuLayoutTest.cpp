// The main menu and the HUD in play leave the level in view: the menu's title band, hint and buttons,
// and the HUD's bar, score, level number, pause button and lost-ball budget, lie where no object of the
// level shows (the floor aside), on every shipped level and every section of it, on every phone, tablet
// and window shape (common/PhoneShapes.h), played right- and left-handed, and the HUD moves out of the way
// as soon as the screen turns.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/EngineFixture.h"
#include "common/PhoneShapes.h"
#include "common/TempDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/hint/MonoHintOffer.h"
#include "game/services/AccessSettings.h"
#include "game/ui/MonoPanelStartMenu.h"
#include "game/util/Functions.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Engine;

class MenuLayoutTest : public EngineFixture, public ::testing::WithParamInterface<PhoneShape> {
  protected:
    /// Screen rectangle of a UI object of the menu.
    Rect UiRect(const std::string& path) {
        SceneObject* object = GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? RectTransform::Of(object->GetTransform()).WorldRect() : Rect{};
    }
    /// Screen rectangle around a renderer's world bounds as the game camera sees them.
    static Rect ScreenRect(const MeshRenderer& renderer) {
        const Camera& cam = *Source::MonoCamera::Default().cam;
        const Bounds b = renderer.WorldBounds();
        Vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                              i & 4 ? b.max.z : b.min.z);
            const Vec2 p(cam.WorldToScreenPoint(corner));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    /// Expects none of the UI objects at `paths` to cover an object of the current level; `where` names
    /// the moment for the failure message.
    void ExpectNoneCoversTheLevel(const std::vector<std::string>& paths, const std::string& where) {
        std::vector<std::pair<std::string, Rect>> ui;
        for (const std::string& path : paths)
            ui.emplace_back(path, UiRect(path));
        std::vector<MeshRenderer*> renderers;
        Source::MonoLevelController::Current()->Owner().GetComponentsInChildren(renderers, false);
        const int floor = LayerTable::NameToLayer("Floor");
        for (const MeshRenderer* r : renderers) {
            if (r->Owner().Layer() == floor) continue;
            const Rect seen = ScreenRect(*r);
            for (const auto& [name, rect] : ui)
                EXPECT_FALSE(Overlap(rect, seen))
                    << name << " hides " << Source::Functions::GetFullName(r->Owner()) << " " << where
                    << " on " << GetParam().name;
        }
    }
    /// Boots the shipped game on `level` (0-based) in the window of the test.
    void Boot(const TempDirectory& saves, int level) {
        GetParam().ApplyTo(platform);
        WriteLastLevelIndex(saves.Path(), level);
        Source::GameBoot::Start(app, {ORRERY_ASSETS_DIR, saves.Path(), "scenes/game.json"});
    }
};

TEST_P(MenuLayoutTest, TheBandAndTheButtonsHideNoObjectOfAnyLevel) {
    // One boot, then each level put on the menu as the game puts the saved one there.
    TempDirectory saves;
    Boot(saves, 0);
    const int levels = static_cast<int>(ShippedLevels().size());
    for (int level = 0; level < levels; ++level) {
        Source::LayerDefault::DefaultOrNull()->ChooseLevel(level);
        Frames(90);  // the camera settles on the level, the menu has opened
        ExpectNoneCoversTheLevel(
            {"Canvas/Menu/Band", "Canvas/Menu/ButtonStart", "Canvas/Menu/ButtonMenuLevels",
             "Canvas/Menu/ButtonMenuSettings", "Canvas/Menu/ButtonDaily", "Canvas/Menu/ButtonEndless"},
            "on level " + std::to_string(level + 1));
    }
    app.Stop();
}

TEST_P(MenuLayoutTest, TheHudInPlayHidesNoObjectOfAnySection) {
    // The balls a level lets the player lose show on such levels only, and the hint's offer after a
    // wait; where they would show, they hide nothing on any level.
    const std::vector<std::string> hud = {"Canvas/Progress/Bar",    "Canvas/Progress/Score",
                                          "Canvas/Progress/Level",  "Canvas/Progress/ButtonPause",
                                          "Canvas/Progress/Budget", "Canvas/Progress/ButtonShowMe"};
    TempDirectory saves;
    Boot(saves, 0);
    const int levels = static_cast<int>(ShippedLevels().size());
    for (int level = 0; level < levels; ++level) {
        Source::LayerDefault::DefaultOrNull()->ChooseLevel(level);
        Frames(2);
        GetScene().FindObjectOfType<Source::MonoPanelStartMenu>()->HandleButtonStartClick();
        GetScene().FindObjectOfType<Source::MonoHintOffer>()->after = 0.0f;
        Source::MonoLevelController& controller = *Source::MonoLevelController::Current();
        const int sections = static_cast<int>(controller.sections.size());
        for (int section = 0; section < sections; ++section) {
            Frames(90);  // the HUD has opened, the camera has blended to the section
            const std::string where =
                "on level " + std::to_string(level + 1) + ", section " + std::to_string(section + 1);
            ExpectNoneCoversTheLevel(hud, where);
            // Played left-handed, the row swaps sides and still hides nothing.
            Source::AccessSettings::SetLeftHanded(true);
            Frames(1);
            ExpectNoneCoversTheLevel(hud, where + ", left-handed");
            Source::AccessSettings::SetLeftHanded(false);
            Frames(1);
            if (section + 1 < sections) controller.CompleteCurrentSection();
        }
    }
    app.Stop();
}

TEST_P(MenuLayoutTest, TurningTheWindowRelaysOutTheHudAtOnce) {
    const std::vector<std::string> hud = {"Canvas/Progress/Bar", "Canvas/Progress/Score",
                                          "Canvas/Progress/Level", "Canvas/Progress/ButtonPause"};
    TempDirectory saves;
    Boot(saves, 0);
    Frames(2);
    GetScene().FindObjectOfType<Source::MonoPanelStartMenu>()->HandleButtonStartClick();
    Frames(90);
    GetParam().Turned().ApplyTo(platform);
    Frames(1);
    ExpectNoneCoversTheLevel(hud, "one frame after turning");
    app.Stop();
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuLayoutTest, ::testing::ValuesIn(AllShapes()),
                         [](const ::testing::TestParamInfo<PhoneShape>& p) { return p.param.name; });

}  // namespace
}  // namespace Orrery::Testing
