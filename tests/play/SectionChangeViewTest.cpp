// The camera's move from one section to the next keeps floor under the arena: on every shipped level
// with more than one section, in a portrait and a landscape window, every frame of every section change
// shows floor at every point of the screen where the section's floor lay before the move (no frame of
// empty sky).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SimRun.h"
#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/GameBoot.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/SectionFloor.h"
#include "game/ui/MonoPanelStartMenu.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Engine;

struct Window {
    int width, height;
};

class SectionChangeViewTest : public EngineFixture, public ::testing::WithParamInterface<Window> {
  protected:
    /// The screen rectangle the floor's top covers as the game camera sees it now, inside the screen.
    static Rect FloorOnScreen(const Source::FloorArea& floor) {
        const Camera& cam = *Source::MonoCamera::Default().cam;
        Vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 4; ++i) {
            const Vec3 corner(i & 1 ? floor.max.x : floor.min.x, floor.top,
                              i & 2 ? floor.max.y : floor.min.y);
            const Vec2 p(cam.WorldToScreenPoint(corner));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        lo = glm::max(lo, Vec2(0.0f));
        hi = glm::min(hi, Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
        return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    /// Points of the rectangle, inset by a few pixels, that no floor lies under; "" when there are none.
    std::string SkyIn(const Rect& area) {
        const Camera& cam = *Source::MonoCamera::Default().cam;
        const std::uint32_t floor = LayerTable::GetMask({"Floor"});
        constexpr int columns = 12, rows = 20;
        constexpr float inset = 4.0f;
        std::string sky;
        for (int i = 0; i <= columns; ++i)
            for (int j = 0; j <= rows; ++j) {
                const Vec2 p(area.x + inset + (area.width - 2 * inset) * static_cast<float>(i) / columns,
                             area.y + inset + (area.height - 2 * inset) * static_cast<float>(j) / rows);
                if (!PhysicsSystem::Of(GetScene()).Raycast(cam.ScreenPointToRay(p), 1000.0f, floor))
                    sky += " (" + std::to_string(static_cast<int>(p.x)) + ", " +
                           std::to_string(static_cast<int>(p.y)) + ")";
            }
        return sky;
    }
};

TEST_P(SectionChangeViewTest, EveryFrameOfEverySectionChangeShowsFloorUnderTheArena) {
    for (const ShippedLevel& level : ShippedLevels()) {
        TempDirectory saves;
        platform.SetScreenSize(GetParam().width, GetParam().height);
        WriteLastLevelIndex(saves.Path(), level.index);
        Source::GameBoot::Start(app, {ORRERY_ASSETS_DIR, saves.Path(), "scenes/game.json"});
        Frames(2);
        Source::MonoLevelController& controller = *Source::MonoLevelController::Current();
        const int sections = static_cast<int>(controller.sections.size());
        if (sections > 1) GetScene().FindObjectOfType<Source::MonoPanelStartMenu>()->HandleButtonStartClick();
        for (int section = 0; section + 1 < sections; ++section) {
            Frames(90);  // settled on the section
            const SceneObject* floor = Source::FindSectionFloor(controller.sections[section]->Owner());
            ASSERT_NE(floor, nullptr);
            const Rect area = FloorOnScreen(Source::FloorAreaOf(*floor));
            ASSERT_GT(area.width * area.height, 0.0f) << level.name;
            controller.CompleteCurrentSection();
            for (int frame = 1; frame <= 75; ++frame) {  // the 1 s blend and a little more
                Frames(1);
                const std::string sky = SkyIn(area);
                ASSERT_TRUE(sky.empty())
                    << level.name << ", section " << section + 1 << " to " << section + 2 << ", frame "
                    << frame << " in " << GetParam().width << "x" << GetParam().height << ": sky at" << sky;
            }
        }
        app.Stop();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SectionChangeViewTest,
                         ::testing::Values(Window{1080, 1920}, Window{1920, 1080}),
                         [](const ::testing::TestParamInfo<Window>& p) {
                             return p.param.width < p.param.height ? "Portrait" : "Landscape";
                         });

}  // namespace
}  // namespace Orrery::Testing
