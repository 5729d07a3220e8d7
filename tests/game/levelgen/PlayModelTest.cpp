#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "SolutionMoves.h"
#include "game/levelgen/LevelModel.h"
#include "game/levelgen/PlayModel.h"

using namespace Orrery::Source;

namespace {

nlohmann::json ShippedFile(const std::string& path) {
    std::ifstream in(std::string(ORRERY_ASSETS_DIR) + "/" + path);
    return nlohmann::json::parse(in);
}

LevelModel ModelOf(const nlohmann::json& level) {
    LevelModel model;
    std::string why;
    EXPECT_TRUE(ReadLevelModel(level, model, why)) << why;
    return model;
}

TEST(PlayModelTest, PlaysLevelOneAsTheGameDoes) {
    const LevelModel model = ModelOf(ShippedFile("levels/level1.json"));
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

struct ShippedCase {
    const char* level;
    double win;  // orrery-sim's win with the shipped solution, seconds of play
};

class PlayModelShippedTest : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(PlayModelShippedTest, WinsTheShippedSolutionWhenTheGameDoes) {
    const std::string name = GetParam().level;
    const LevelModel model = ModelOf(ShippedFile("levels/" + name + ".json"));
    const ModelRun run =
        PlayLevel(model.sections, model.rules,
                  Orrery::Testing::SolutionMoves(model, ShippedFile("levels/" + name + ".solution.json")));
    ASSERT_TRUE(run.won);
    EXPECT_NEAR(run.completedAt.back(), GetParam().win, 0.05);

    // Played a few frames at a time, the run is the same.
    const std::vector<ModelMove> moves =
        Orrery::Testing::SolutionMoves(model, ShippedFile("levels/" + name + ".solution.json"));
    ModelPlay play(model.sections, model.rules, moves);
    int slices = 1;
    while (!play.Advance(7))
        ++slices;
    EXPECT_GT(slices, 50);
    EXPECT_EQ(play.Result().completedAt, run.completedAt);
    EXPECT_EQ(play.Result().lost, run.lost);
}

// The shipped levels of walls, holes and fields whose solutions keep clear of walls' corners and hold
// their fields in the stream (levels 14 and 16 bank off corners and graze a field: the model parts from
// the game there).
INSTANTIATE_TEST_SUITE_P(Levels, PlayModelShippedTest,
                         ::testing::Values(ShippedCase{"level1", 7.70}, ShippedCase{"level2", 7.75},
                                           ShippedCase{"level3", 17.18}, ShippedCase{"level4", 17.98},
                                           ShippedCase{"level11", 14.40}),
                         [](const ::testing::TestParamInfo<ShippedCase>& p) {
                             return std::string(p.param.level);
                         });

TEST(PlayModelTest, ALevelWithPiecesItDoesNotPlayIsRefusedByName) {
    LevelModel model;
    std::string why;
    EXPECT_FALSE(ReadLevelModel(ShippedFile("levels/level5.json"), model, why));
    EXPECT_EQ(why, "Section 0/Teleport: the model plays no MonoTeleport");
    EXPECT_FALSE(ReadLevelModel(nlohmann::json::parse(R"({"name": "Level", "children": []})"), model, why));
    EXPECT_EQ(why, "the level has no section");
}

TEST(PlayModelTest, BallsMeetingEachOtherAreLostAndAStreamThatMeetsItselfDoesNotWin) {
    // A box of walls with the receiver out of reach: the ball bounces straight back down its own line and
    // meets the next ball.
    ModelSection s;
    s.spawnX = 0.0;
    s.spawnZ = -7.25;
    s.period = 1.0f;
    s.receiver = {0.0, 100.0, 0.8, 0.7};
    s.floor = {0.0, 0.0, 5.4, 9.4};
    s.walls = {{0.0, 0.0, 5.0, 0.2}};
    ModelRules rules;
    const ModelPath path = TracePath(s, rules, {}, {});
    EXPECT_TRUE(path.crossesItself);
    EXPECT_FALSE(path.Wins());
    const ModelRun run = PlayLevel({s}, rules, {});
    EXPECT_FALSE(run.won);
    EXPECT_GE(run.lost, 2);
}

}  // namespace
