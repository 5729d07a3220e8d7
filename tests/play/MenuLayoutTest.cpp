// The main menu leaves the level in view: its title band and its buttons lie where no object of the
// level shows (the floor aside), on every shipped level, in a portrait and a landscape window.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/GameBoot.h"
#include "game/core/MonoLevelController.h"
#include "game/util/Functions.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Engine;

struct Window {
    int width, height;
};

class MenuLayoutTest : public EngineFixture, public ::testing::WithParamInterface<Window> {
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
};

TEST_P(MenuLayoutTest, TheBandAndTheButtonsHideNoObjectOfAnyLevel) {
    platform.SetScreenSize(GetParam().width, GetParam().height);
    const int levels = static_cast<int>(ShippedLevels().size());
    for (int level = 0; level < levels; ++level) {
        TempDirectory saves;
        WriteLastLevelIndex(saves.Path(), level);
        Source::GameBoot::Start(app, {ORRERY_ASSETS_DIR, saves.Path(), "scenes/game.json"});
        Frames(90);  // the camera settles on the level, the menu has opened
        const std::vector<std::pair<std::string, Rect>> menu = {
            {"Band", UiRect("Canvas/Menu/Band")},
            {"ButtonStart", UiRect("Canvas/Menu/ButtonStart")},
            {"ButtonMenuLevels", UiRect("Canvas/Menu/ButtonMenuLevels")},
            {"ButtonMenuSettings", UiRect("Canvas/Menu/ButtonMenuSettings")}};
        std::vector<MeshRenderer*> renderers;
        Source::MonoLevelController::Current()->Owner().GetComponentsInChildren(renderers, false);
        const int floor = LayerTable::NameToLayer("Floor");
        for (const MeshRenderer* r : renderers) {
            if (r->Owner().Layer() == floor) continue;
            const Rect seen = ScreenRect(*r);
            for (const auto& [name, rect] : menu)
                EXPECT_FALSE(Overlap(rect, seen))
                    << name << " hides " << Source::Functions::GetFullName(r->Owner()) << " on level "
                    << level + 1 << " in " << GetParam().width << "x" << GetParam().height;
        }
        app.Stop();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuLayoutTest, ::testing::Values(Window{1080, 1920}, Window{1920, 1080}),
                         [](const ::testing::TestParamInfo<Window>& p) {
                             return p.param.width < p.param.height ? "Portrait" : "Landscape";
                         });

}  // namespace
}  // namespace Orrery::Testing
