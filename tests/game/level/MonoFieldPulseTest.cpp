#include "game/level/MonoFieldPulse.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/SpineFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/core/LevelEntry.h"
#include "game/level/MonoForceField.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

/// The shipped game scene, whose Effects object holds the pulse.
class FieldPulseTest : public Orrery::Testing::SpineFixture {
  protected:
    FieldPulseTest() { assets = ORRERY_ASSETS_DIR; }
    float Tint(const char* level = "Level 1") {
        SceneObject* zone =
            GetScene().Find(std::string("Levels/") + level + "/Section 0/Field A/Indicator/Zone");
        EXPECT_NE(zone, nullptr);
        return zone->GetComponent<MeshRenderer>()->GetColor().a;
    }
    /// Lowest and highest tint of the level's first field over two seconds of play.
    std::pair<float, float> Swing(const char* level) {
        float low = 2.0f, high = 0.0f;
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            low = std::min(low, Tint(level));
            high = std::max(high, Tint(level));
        }
        return {low, high};
    }
};

TEST_F(FieldPulseTest, FieldsRestOnTheMenuAndPulseGentlyInPlay) {
    StartGame();
    Frames(30);
    EXPECT_FLOAT_EQ(Tint(), 1.0f) << "nothing moves on the menu";
    Layer().SetPlaying(true);
    float low = 2.0f, high = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        low = std::min(low, Tint());
        high = std::max(high, Tint());
    }
    EXPECT_LT(low, 0.9f);
    EXPECT_GT(high, 1.1f);
    EXPECT_LT(high, 1.2f) << "gently";
    Layer().SetPlaying(false);
    Frames(2);
    EXPECT_FLOAT_EQ(Tint(), 1.0f) << "back at rest when play stops";
}

}  // namespace

// The pulse keeps its list of fields: the fields of a level chosen later (switched on then) pulse too.
TEST_F(FieldPulseTest, TheFieldsOfEveryLevelPlayedPulse) {
    StartGame();
    Frames(2);
    for (const auto& [index, level] : {std::pair{1, "Level 2"}, std::pair{0, "Level 1"}}) {
        LevelEntry::Choose(Layer(), index);
        Layer().SetPlaying(true);
        const auto [low, high] = Swing(level);
        EXPECT_LT(low, 0.9f) << level;
        EXPECT_GT(high, 1.1f) << level;
    }
}
