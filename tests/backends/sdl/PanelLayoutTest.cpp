// The shipped pause, level select and settings panels fit every screen shape: the card lies on the
// screen and every button and level cell inside its card, in portrait phones and landscape windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SpineFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoPanelStartMenu.h"
#include "game/util/Functions.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

struct Case {
    const char* name;
    const char* panel;
    int width, height;
};

class PanelLayoutTest : public Orrery::Testing::SpineFixture, public ::testing::WithParamInterface<Case> {
  protected:
    PanelLayoutTest() { assets = ORRERY_ASSETS_DIR; }
    static bool Inside(const Rect& inner, const Rect& outer) {
        constexpr float slack = 0.5f;
        return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
               inner.x + inner.width <= outer.x + outer.width + slack &&
               inner.y + inner.height <= outer.y + outer.height + slack;
    }
};

TEST_P(PanelLayoutTest, TheCardStaysOnScreenWithEveryButtonInside) {
    const Case& c = GetParam();
    platform.SetScreenSize(c.width, c.height);
    StartGame();
    Frames(2);
    MonoGameFlow& flow = MonoGameFlow::Default();
    const std::string panel = c.panel;
    if (panel == "Pause") {
        GetScene().FindObjectOfType<MonoPanelStartMenu>()->HandleButtonStartClick();
        Frames(2);
        flow.Pause();
    } else if (panel == "Level Select") {
        flow.OpenLevels();
    } else {
        flow.OpenSettings();
    }
    Frames(40);  // the panel has slid in
    SceneObject* card = GetScene().Find("Canvas/" + panel + "/Card");
    ASSERT_NE(card, nullptr);
    const Rect cardRect = RectTransform::Of(card->GetTransform()).WorldRect();
    const Rect screen{0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height)};
    EXPECT_TRUE(Inside(cardRect, screen)) << panel << "'s card leaves the screen";
    std::vector<Button*> buttons;
    card->GetComponentsInChildren(buttons, false);
    EXPECT_FALSE(buttons.empty());
    for (const Button* button : buttons)
        EXPECT_TRUE(Inside(RectTransform::Of(button->Owner().GetTransform()).WorldRect(), cardRect))
            << Functions::GetFullName(button->Owner()) << " sticks out of its card";
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelLayoutTest,
                         ::testing::Values(Case{"Pause540x960", "Pause", 540, 960},
                                           Case{"Pause960x540", "Pause", 960, 540},
                                           Case{"Pause1024x768", "Pause", 1024, 768},
                                           Case{"Levels540x960", "Level Select", 540, 960},
                                           Case{"Levels960x540", "Level Select", 960, 540},
                                           Case{"Levels1024x768", "Level Select", 1024, 768},
                                           Case{"Levels320x568", "Level Select", 320, 568},
                                           Case{"Settings960x540", "Settings", 960, 540}),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

}  // namespace
