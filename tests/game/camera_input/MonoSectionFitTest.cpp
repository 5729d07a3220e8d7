/*
 * Runs the game scene at several screen sizes and checks the orthographic size that the section's
 * virtual camera ends up with. The screen size is set before StartGame and again while the game
 * runs, and one frame is enough for the lens to follow. Portrait screens too narrow for the level
 * get a larger view, landscape screens are fitted to the level's height, and the others keep the
 * authored size.
 */
#include "game/camera_input/MonoSectionFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/SpineFixture.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "game/core/MonoLevelController.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

/// The shipped game scene, whose Effects object holds the fitter.
class SectionFitTest : public Orrery::Testing::SpineFixture {
  protected:
    SectionFitTest() { assets = ORRERY_ASSETS_DIR; }
    // Looks the camera up by its path on each call, so it reads the current lens. The path has to
    // exist in the scene, as the result of Find is used unchecked.
    float Size() {
        return GetScene()
            .Find("Levels/Level 1/Section 0/Camera")
            ->GetComponent<VirtualCamera>()
            ->Lens()
            .orthographicSize;
    }
};

TEST_F(SectionFitTest, NarrowScreensWidenTheViewToTheLevelAndOthersKeepTheAuthoredOne) {
    platform.SetScreenSize(1080, 1920);
    StartGame();
    Frames(2);
    const float authored = Size();
    EXPECT_FLOAT_EQ(authored, 10.6f) << "16:9 shows the level as authored";

    platform.SetScreenSize(1080, 2520);  // 21:9
    Frames(1);
    // Half the level's width plus a margin of 1.4. An orthographic view shows size × width /
    // height to each side, so the size needed is this times 2520 / 1080. The authored 10.6 would
    // show only about 4.54.
    const float halfWidth = 0.5f * MonoLevelController::Current()->size.x + 1.4f;
    EXPECT_NEAR(Size(), halfWidth * 2520.0f / 1080.0f, 1e-3f);

    platform.SetScreenSize(1536, 2048);  // a tablet
    Frames(1);
    EXPECT_FLOAT_EQ(Size(), authored);
}

TEST_F(SectionFitTest, LandscapeScreensFitTheWholeLevelToTheirHeightAndPortraitGetsTheAuthoredViewBack) {
    platform.SetScreenSize(1920, 1080);
    StartGame();
    Frames(2);
    const float landscape = Size();
    EXPECT_LT(landscape, 10.6f) << "the arena grows into the height the HUD no longer needs";
    // Every corner of the level's rectangle, with its margin, stays inside the view.
    const VirtualCamera& camera =
        *GetScene().Find("Levels/Level 1/Section 0/Camera")->GetComponent<VirtualCamera>();
    const Transform& view = camera.GetTransform();
    const MonoLevelController& level = *MonoLevelController::Current();
    // Includes the 1.4 margin on both axes.
    const Vec2 half = level.size * 0.5f + Vec2(1.4f);
    float high = 0.0f;
    for (const Vec2 corner : {Vec2(-half.x, -half.y), Vec2(half.x, -half.y), Vec2(-half.x, half.y), half}) {
        // The level lies in its parent's XZ plane, so the corner's second coordinate goes into z.
        // The view is orthographic, so the offsets along its up and right axes alone decide
        // whether a corner is visible.
        const Vec3 d = view.Parent()->TransformPoint(Vec3(corner.x, 0.0f, corner.y)) - view.Position();
        EXPECT_LE(std::abs(glm::dot(d, view.Up())), landscape);
        EXPECT_LE(std::abs(glm::dot(d, view.Right())), landscape * 1920.0f / 1080.0f);
        high = std::max(high, std::abs(glm::dot(d, view.Up())));
    }
    // The highest corner plus 1.2 sets the size, so here the height is the limit and not the
    // width.
    EXPECT_NEAR(landscape, high + 1.2f, 1e-3f) << "as large as it can be with the authored margin";

    platform.SetScreenSize(1080, 1920);
    Frames(1);
    EXPECT_FLOAT_EQ(Size(), 10.6f) << "turned back at once";
}

}  // namespace
