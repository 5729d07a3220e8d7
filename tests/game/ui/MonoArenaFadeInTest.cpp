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

/// How the level comes to be shown: the one the game launches on, or the next one after a win.
struct Start {
    const char* name;
    bool afterWin;
};

class ArenaFadeInStartTest : public ArenaFadeInTest, public ::testing::WithParamInterface<Start> {};

TEST_P(ArenaFadeInStartTest, TheLevelStartsBehindASkyColouredCurtainThatClearsAndHides) {
    StartGame();
    if (GetParam().afterWin) {
        Frames(60);
        EXPECT_FALSE(Curtain().Owner().ActiveSelf()) << "the launch fade is over";
        WinCurrentLevel();
        Layer().Restart();
    }
    const Color sky = GetScene().System<RenderSettings>().Skybox()->BottomColor();
    EXPECT_TRUE(Curtain().Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(Curtain().GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(Curtain().GetColor().g, sky.g) << "in the level's sky colour";
    Frames(18);  // half way: less than half opaque (ease out)
    EXPECT_GT(Curtain().GetColor().a, 0.0f);
    EXPECT_LT(Curtain().GetColor().a, 0.5f);
    Frames(30);
    EXPECT_FALSE(Curtain().Owner().ActiveSelf()) << "cleared and out of the way";
    const Color cleared = Curtain().GetColor();
    Frames(30);
    EXPECT_EQ(Curtain().GetColor().a, cleared.a) << "nothing changes once it is over";
}

INSTANTIATE_TEST_SUITE_P(Starts, ArenaFadeInStartTest,
                         ::testing::Values(Start{"AtLaunch", false}, Start{"AfterAWin", true}),
                         [](const ::testing::TestParamInfo<Start>& p) { return p.param.name; });

}  // namespace
