// Levels the editor writes are level files the game plays: one built piece by piece passes
// orrery-sim --check (the loader's checks and the layout's); a shipped level opened in the editor and
// written unchanged is still won by its own solution, on time and late, within its par; and a level
// built, proven and saved in the save folder is found again by a second run, won in the game by the
// proof's solution within the proof's par, and deleted.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SimRun.h"
#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/content/AssetDatabase.h"
#include "game/editor/EditorDocument.h"
#include "game/editor/EditorLevelFile.h"
#include "game/editor/EditorProof.h"
#include "game/editor/MyLevels.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Source;

class EditorLevelCheckTest : public EngineFixture {
  protected:
    EditorLevelCheckTest() {
        Engine::AssetDatabase::SetRoot(ORRERY_ASSETS_DIR);
        pieces = PieceLibrary::Load();
    }
    std::filesystem::path Write(const EditorLevel& level, const std::string& name, const std::string& file) {
        std::filesystem::path path = work.Path() / file;
        std::ofstream(path, std::ios::binary) << EditorLevelFile::Text(level, pieces, name);
        return path;
    }
    PieceLibrary pieces;
    TempDirectory work;
};

TEST_F(EditorLevelCheckTest, ALevelBuiltPieceByPiecePassesTheLevelCheck) {
    EditorDocument doc;
    const int field = doc.Place(0, PieceKind::Field, -2, -3);
    ASSERT_TRUE(doc.Turn(0, field));
    const int wall = doc.Place(0, PieceKind::Wall, 2, 0);
    ASSERT_TRUE(doc.Resize(0, wall, 4, 0.5));
    ASSERT_TRUE(doc.Turn(0, wall));
    const int teleport = doc.Place(0, PieceKind::Teleport, 3, -5);
    ASSERT_TRUE(doc.MoveExit(0, teleport, -3, 5));
    ASSERT_GE(doc.Place(0, PieceKind::Teleport, -3, -5), 0);
    ASSERT_GE(doc.Place(0, PieceKind::Hole, 0, 2), 0);
    ASSERT_TRUE(doc.SetCount(0, 5));

    ASSERT_TRUE(doc.AddSection());
    ASSERT_TRUE(doc.Move(1, 0, -4, -3));
    ASSERT_TRUE(doc.Turn(1, 0));
    ASSERT_TRUE(doc.Turn(1, 0));
    const int trampoline = doc.Place(1, PieceKind::Trampoline, 0, -6);
    ASSERT_TRUE(doc.Resize(1, trampoline, 0, 4));
    const int forwarder = doc.Place(1, PieceKind::Forwarder, 2, 0);
    ASSERT_TRUE(doc.Turn(1, forwarder));
    ASSERT_GE(doc.Place(1, PieceKind::Field, 1, 3), 0);
    ASSERT_TRUE(doc.Move(1, 1, -3, 6));

    const std::filesystem::path file = Write(doc.Level(), "Mine", "mine.json");
    const SimRun check = RunSim({"--level", file.string(), "--check"}, work.Path());
    EXPECT_EQ(check.status, 0) << check.Describe();
    EXPECT_NE(check.output.find("1 levels, no problems"), std::string::npos) << check.Describe();

    // A piece dragged past the floor's edge stops at it: still a level the check takes.
    ASSERT_TRUE(doc.Move(0, field, 40, 40));
    const SimRun edge =
        RunSim({"--level", Write(doc.Level(), "Mine", "edge.json").string(), "--check"}, work.Path());
    EXPECT_EQ(edge.status, 0) << edge.Describe();
}

TEST_F(EditorLevelCheckTest, AShippedLevelWrittenUnchangedIsWonByItsSolutionOnTimeAndLate) {
    const std::filesystem::path levels = std::filesystem::path(ORRERY_ASSETS_DIR) / "levels";
    std::ifstream in(levels / "level8.json");
    EditorLevel level;
    std::string where, why;
    ASSERT_TRUE(EditorLevelFile::Read(nlohmann::json::parse(in), level, where, why)) << where << ": " << why;
    ASSERT_GT(level.par, 0);
    const std::filesystem::path file = Write(level, "Level 8", "level8.json");
    std::filesystem::copy_file(levels / "level8.solution.json", work.Path() / "level8.solution.json");
    const SimRun check = RunSim({"--level", file.string(), "--check", "--jobs", "2"}, work.Path());
    EXPECT_EQ(check.status, 0) << check.Describe();
    EXPECT_NE(check.output.find("3 stars"), std::string::npos) << check.output;
}

TEST_F(EditorLevelCheckTest, ALevelBuiltProvenAndSavedIsWonInTheGameByItsProofAndDeleted) {
    const std::filesystem::path saves = work.Path() / "saves";
    {
        EditorDocument doc;
        ASSERT_TRUE(doc.Move(0, 1, 3, 6.5));
        const int field = doc.Place(0, PieceKind::Field, -1, -4);
        ASSERT_GE(field, 0);
        ASSERT_GE(doc.Place(0, PieceKind::Wall, -2, 3), 0);
        ASSERT_TRUE(doc.Undo());
        ASSERT_TRUE(doc.Redo());
        const ProofResult proof = EditorProof::Prove(doc.Level(), pieces, "My level 1");
        ASSERT_TRUE(proof.proven) << proof.why;
        ASSERT_TRUE(doc.SetPar(proof.par));
        MyLevels mine(saves, pieces);
        EXPECT_EQ(mine.Save(doc.Level(), 0, proof.solutionText), 1);
    }
    // A second run finds it, proven, with its solution.
    MyLevels mine(saves, PieceLibrary::Load());
    ASSERT_EQ(mine.List().size(), 1u);
    EXPECT_EQ(mine.List()[0].problem, "");
    const EditorLevel saved = mine.Load(1);
    EXPECT_GT(saved.par, 0);
    EXPECT_FALSE(mine.Solution(1).empty());

    // The game plays it with the proof's solution, on time and late, within the proof's par.
    const std::filesystem::path file = saves / MyLevels::FileOf(1);
    const SimRun check = RunSim({"--level", file.string(), "--check", "--jobs", "2"}, work.Path());
    EXPECT_EQ(check.status, 0) << check.Describe();
    const SimRun play = RunSim({"--level", file.string(), "--autoplay", "--until", "win"}, work.Path());
    EXPECT_EQ(play.status, 0) << play.Describe();
    EXPECT_EQ(play.Analytics(), std::vector<std::string>{"level_complete 1"});

    EXPECT_TRUE(mine.Delete(1));
    EXPECT_TRUE(mine.List().empty());
    EXPECT_FALSE(std::filesystem::exists(saves / "my-levels/1.solution.json"));
}

}  // namespace
}  // namespace Orrery::Testing
