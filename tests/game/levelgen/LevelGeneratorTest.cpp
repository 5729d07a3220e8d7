/*
 * Tests level generation from request to finished level. A request of seed, difficulty and name
 * yields a level text and a solution text; the tests load the first through the scene loader, read
 * it back into the play model and replay the second on it. They also compare work done in slices
 * with work done at once, and search a hard level for single moves that would win where two are
 * meant to be needed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "SolutionMoves.h"
#include "common/EngineFixture.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/CanonicalText.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Scene.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelPar.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/levelgen/LevelModel.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class LevelGeneratorTest : public Orrery::Testing::EngineFixture {
  protected:
    LevelGeneratorTest() {
        // Load takes no path, so the asset root is set before it.
        AssetDatabase::SetRoot(ORRERY_ASSETS_DIR);
        pieces = PieceLibrary::Load();
    }
    PieceLibrary pieces;
};

TEST_F(LevelGeneratorTest, ALevelIsMadeOfItsSeedAloneAndItsSolutionWinsIt) {
    // Seeds are chosen for levels the generator makes quickly, so the suite stays quick.
    const GeneratorRequest request{26, 300, "Made"};
    const GeneratedLevel level = LevelGenerator::Generate(pieces, request);
    const GeneratedLevel again = LevelGenerator::Generate(pieces, request);
    EXPECT_EQ(again.levelText, level.levelText) << "the same seed, the same level";
    EXPECT_EQ(again.solutionText, level.solutionText);
    EXPECT_NE(LevelGenerator::Generate(pieces, {6, 300, "Made"}).levelText, level.levelText);
    EXPECT_EQ(CanonicalText::Of(level.levelText, "generated/made.json"), level.levelText)
        << "written canonically";

    // A level file of the shipped pieces, which the loader builds with every content check.
    Scene scene;
    SceneObject& built = SceneLoader::LoadObjectText(scene, "generated/made.json", level.levelText);
    EXPECT_EQ(built.Name(), "Made");
    ASSERT_NE(built.GetComponent<MonoLevelController>(), nullptr);
    ASSERT_NE(built.GetComponent<MonoLevelPar>(), nullptr);
    EXPECT_EQ(built.GetComponent<MonoLevelPar>()->parSeconds, static_cast<float>(level.par));

    // Read back, it is won by its solution and by no move at all.
    LevelModel model;
    std::string why;
    ASSERT_TRUE(ReadLevelModel(nlohmann::json::parse(level.levelText), model, why)) << why;
    const nlohmann::json solution = nlohmann::json::parse(level.solutionText);
    EXPECT_EQ(solution.at("par"), level.par);
    EXPECT_GT(solution.at("timeLimit").get<double>(), level.winSeconds);
    // The replay must reach the win at the second the generator recorded, which ties the level
    // text, the solution text and the reported time together.
    const ModelRun run =
        PlayLevel(model.sections, model.rules, Orrery::Testing::SolutionMoves(model, solution));
    ASSERT_TRUE(run.won);
    EXPECT_DOUBLE_EQ(run.completedAt.back(), level.winSeconds);
    // With no moves the balls must miss, or the level would win itself.
    EXPECT_FALSE(PlayLevel(model.sections, model.rules, {}).won);
    EXPECT_EQ(level.rating.sections.size(), model.sections.size());
    EXPECT_TRUE(level.rating.Solved());
}

TEST_F(LevelGeneratorTest, WorkInSlicesMakesTheSameLevelAsWorkAtOnce) {
    const GeneratorRequest request{26, 300, "Generated"};
    LevelGenerator sliced(pieces, request);
    int slices = 0, asked = 0;
    // Two pieces of work a slice: the generator stops wherever it is asked to.
    const std::function<bool()> twice = [&] { return ++asked % 2 != 0; };
    while (!sliced.Work(twice))
        ++slices;
    // Proves that the work really paused; a generator that ignored the callback would finish with
    // no slice counted.
    EXPECT_GT(slices, 50);
    EXPECT_EQ(sliced.Result().levelText, LevelGenerator::Generate(pieces, request).levelText);
    EXPECT_THROW(LevelGenerator(pieces, request).Result(), EngineError) << "nothing before it is done";
}

TEST_F(LevelGeneratorTest, AHardLevelIsLongerAndASectionOfItNeedsTwoMovesNoSingleOneWins) {
    // The two ends of the range (tools/generated-levels.sh makes and plays 200 levels over all of it).
    const GeneratedLevel easy = LevelGenerator::Generate(pieces, {6, 250, "Generated"});
    const GeneratedLevel level = LevelGenerator::Generate(pieces, {2, 1000, "Generated"});
    EXPECT_GT(level.rating.Score(), easy.rating.Score() + 4.0);
    EXPECT_GT(level.rating.sections.size(), easy.rating.sections.size());
    LevelModel model;
    std::string why;
    ASSERT_TRUE(ReadLevelModel(nlohmann::json::parse(level.levelText), model, why)) << why;
    bool pairs = false;
    for (std::size_t k = 0; k < model.sections.size(); ++k) {
        // Sections that one move solves have nothing to show here.
        if (level.rating.sections[k].moves < 2) continue;
        pairs = true;
        const ModelSection& s = model.sections[k];
        ASSERT_EQ(s.fields.size(), 2u);
        // Tries each field alone on a grid of 9 by 16 targets, 144 a field, while the other stays
        // where it stands. Steps of 1.0 are exact in binary, so both end values are visited.
        for (std::size_t f = 0; f < 2; ++f)
            for (double x = -4.0; x <= 4.0; x += 1.0)
                for (double z = -7.5; z <= 7.5; z += 1.0) {
                    // Fresh copies each time, so one trial's drag does not carry into the next.
                    std::vector<double> fx{s.fields[0].x, s.fields[1].x}, fz{s.fields[0].z, s.fields[1].z};
                    double ex = x, ez = z;
                    // DragEnd rewrites ex and ez from the target asked for to the place where the
                    // field ends up, and the path is traced from there.
                    DragEnd(model.rules, fx[f], fz[f], ex, ez);
                    fx[f] = ex;
                    fz[f] = ez;
                    EXPECT_FALSE(TracePath(s, model.rules, fx, fz).Wins())
                        << "field " << f << " to " << x << ", " << z;
                }
    }
    // Without a two-move section the loops above would check nothing and still pass.
    EXPECT_TRUE(pairs) << level.levelText;
}

}  // namespace
