// Level 1's pointer is a finger making a drag gesture, not a disc that reads as another ball: its cue
// slides the finger from the force field to where the field helps, only in play, and the HUD draws a
// pointing hand there; the first real drag of the field ends it for good.

#include "game/camera_input/MonoTeachingCue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/SpineFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RichTextLabel.h"
#include "game/level/MonoForceField.h"
#include "game/ui/MonoPanelStartMenu.h"
#include "game/ui/MonoTeachingCaption.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class ShippedTeachingTest : public Orrery::Testing::SpineFixture {
  protected:
    ShippedTeachingTest() { assets = ORRERY_ASSETS_DIR; }
};

TEST_F(ShippedTeachingTest, LevelOnesPointerIsAFingerDraggingTheFieldInPlayOnly) {
    StartGame();
    Frames(2);
    std::vector<MonoTeachingCue*> cues;
    Level(0).Owner().GetComponentsInChildren(cues, true);
    ASSERT_EQ(cues.size(), 1u) << "level 1 teaches one thing";
    const MonoTeachingCue& cue = *cues.front();
    EXPECT_EQ(cue.until, "drag");
    ASSERT_NE(cue.target.Get(), nullptr);
    ASSERT_NE(cue.target->Owner().GetComponent<MonoForceField>(), nullptr) << "it points at the field";
    ASSERT_NE(cue.dragTo.Get(), nullptr) << "a drag gesture";
    EXPECT_EQ(MonoTeachingCue::Shown(), nullptr) << "not behind the menu";

    GetScene().FindObjectOfType<MonoPanelStartMenu>()->HandleButtonStartClick();
    Frames(1);
    ASSERT_EQ(MonoTeachingCue::Shown(), &cue);
    // Over one period the finger leaves the field and reaches the drag's end.
    const Vec3 field = cue.target->Position(), to = cue.dragTo->Position();
    float nearest = 1e9f, farthest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        const float d = glm::length(cue.PointerPosition() - to);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    EXPECT_LT(nearest, 0.05f);
    EXPECT_NEAR(farthest, glm::length(field - to), 0.05f);

    const MonoTeachingCaption* hud = GetScene().FindObjectOfType<MonoTeachingCaption>();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->view->ActiveInHierarchy());
    std::vector<RichTextLabel*> glyphs;
    hud->finger->Owner().GetComponentsInChildren(glyphs, true);
    ASSERT_FALSE(glyphs.empty());
    for (const RichTextLabel* glyph : glyphs)
        EXPECT_EQ(glyph->Text(), "\u261d") << "a pointing hand";
}

}  // namespace
