#include "game/ui/MonoArenaFadeIn.h"

#include <gtest/gtest.h>

#include "common/SpineFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

/// The shipped game scene, whose canvas holds the curtain.
class ArenaFadeInTest : public Orrery::Testing::SpineFixture {
  protected:
    ArenaFadeInTest() { assets = ORRERY_ASSETS_DIR; }
    Image& Curtain() { return *GetScene().Find("Canvas/Curtain")->GetComponent<Image>(); }
};

TEST_F(ArenaFadeInTest, EveryNewLevelStartsBehindASkyColouredCurtainThatClearsAndHides) {
    StartGame();
    Frames(2);
    EXPECT_FLOAT_EQ(Curtain().GetColor().a, 0.0f) << "the level shown at launch is there at once";

    WinCurrentLevel();
    Layer().Restart();
    const Color sky = GetScene().System<RenderSettings>().Skybox()->BottomColor();
    EXPECT_TRUE(Curtain().Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(Curtain().GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(Curtain().GetColor().g, sky.g) << "in the new level's sky colour";
    Frames(18);  // half way: less than half opaque (ease out)
    EXPECT_GT(Curtain().GetColor().a, 0.0f);
    EXPECT_LT(Curtain().GetColor().a, 0.5f);
    Frames(30);
    EXPECT_FALSE(Curtain().Owner().ActiveSelf()) << "cleared and out of the way";
}

}  // namespace
