#include "game/camera_input/MonoSectionFit.h"

#include <gtest/gtest.h>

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
    const float halfWidth = 0.5f * MonoLevelController::Current()->size.x + 1.4f;
    EXPECT_NEAR(Size(), halfWidth * 2520.0f / 1080.0f, 1e-3f);

    platform.SetScreenSize(1536, 2048);  // a tablet
    Frames(1);
    EXPECT_FLOAT_EQ(Size(), authored);
}

}  // namespace
