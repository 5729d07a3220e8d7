#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/levelgen/LevelModel.h"
#include "game/levelgen/PlayModel.h"

using namespace Orrery::Source;

namespace {

nlohmann::json ShippedLevel(const std::string& name) {
    std::ifstream in(std::string(ORRERY_ASSETS_DIR) + "/levels/" + name + ".json");
    return nlohmann::json::parse(in);
}

LevelModel ModelOf(const nlohmann::json& level) {
    LevelModel model;
    std::string why;
    EXPECT_TRUE(ReadLevelModel(level, model, why)) << why;
    return model;
}

TEST(PlayModelTest, PlaysLevelOneAsTheGameDoes) {
    const LevelModel model = ModelOf(ShippedLevel("level1"));
    ASSERT_EQ(model.sections.size(), 1u);
    const ModelSection& s = model.sections[0];
    EXPECT_DOUBLE_EQ(s.spawnZ, -7.25);
    EXPECT_EQ(s.walls.size(), 3u);
    ASSERT_EQ(s.fields.size(), 1u);
    EXPECT_EQ(s.fields[0].pushX, 1.0);

    // orrery-sim plays this drag (0.5 s from 1.0 s into play) to a win at 7.70 s of play, the field
    // let go at (0.383, -1.834), the first ball received 3.2 s after its launch at 1.5 s.
    double x = 0.5, z = -2.0;
    DragEnd(model.rules, -3.0, 3.0, x, z);
    EXPECT_NEAR(x, 0.383, 0.001);
    EXPECT_NEAR(z, -1.834, 0.001);
    const ModelRun run = PlayLevel(model.sections, model.rules, {{0, 0, 1.0, 0.5, -2.0}});
    EXPECT_TRUE(run.won);
    ASSERT_EQ(run.completedAt.size(), 1u);
    EXPECT_NEAR(run.completedAt[0], 7.70, 0.02);

    const ModelPath path = TracePath(s, model.rules, {x}, {z});
    EXPECT_TRUE(path.Wins());
    EXPECT_NEAR(path.steps * model.rules.fixedStep, 3.2, 0.05);
    EXPECT_FALSE(TracePath(s, model.rules, {-3.0}, {3.0}).Wins()) << "left where it stands, the field misses";
    EXPECT_FALSE(PlayLevel(model.sections, model.rules, {}).won);
}

}  // namespace
