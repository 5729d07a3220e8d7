// Prove: a level made in the editor is solved in the play model, section by section, a slice at a time;
// a solvable one gets a par and a solution script the hint reads, and one it cannot solve names the
// section and why.

#include "game/editor/EditorProof.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/EngineFixture.h"
#include "engine/content/AssetDatabase.h"
#include "game/editor/EditorLevelFile.h"
#include "game/hint/SolutionDrags.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Source;

// Solves levels with EditorProof and checks what comes out: a par and a solution script, or the
// section that failed and the reason. A proof can be made in one call with Prove, or by making an
// EditorProof and calling Work until it returns true, after which Result is read. Both ways must
// end the same. The fixture loads the piece library that the proofs share, after it has set the
// asset root.
class EditorProofTest : public EngineFixture {
  protected:
    EditorProofTest() {
        Engine::AssetDatabase::SetRoot(ORRERY_ASSETS_DIR);
        pieces = PieceLibrary::Load();
    }
    PieceLibrary pieces;
};

/// The first shipped level, opened in the editor: one field turns the stream into the receiver.
EditorLevel FirstLevel() {
    std::ifstream in(std::filesystem::path(ORRERY_ASSETS_DIR) / "levels/level1.json");
    EditorLevel level;
    std::string where, why;
    EXPECT_TRUE(EditorLevelFile::Read(nlohmann::json::parse(in), level, where, why)) << where << ": " << why;
    // Cleared so that the par found in a result cannot be the one the file came with.
    level.par = 0;
    return level;
}

TEST_F(EditorProofTest, ASolvableLevelGetsAParAndASolutionTheHintReads) {
    const ProofResult proof = EditorProof::Prove(FirstLevel(), pieces, "Mine");
    ASSERT_TRUE(proof.proven) << proof.why;
    EXPECT_EQ(proof.failedSection, -1);
    EXPECT_GT(proof.par, 0);
    const std::vector<SolutionDrag> drags = SolutionDrags::Parse(proof.solutionText, "mine.solution.json");
    ASSERT_EQ(drags.size(), 1u) << proof.solutionText;
    // The path is built from the name given to Prove and from the section's and the field's names,
    // so a drag finds its field only in a level loaded under that name.
    EXPECT_EQ(drags[0].field, "/Levels/Mine/Section 0/Field A");
}

TEST_F(EditorProofTest, WorkInSlicesEndsAsWorkAtOnceWithTheBarFillingOnTheWay) {
    const EditorLevel level = FirstLevel();
    EditorProof proof(level, pieces, "Mine");
    float last = proof.Progress();
    int slices = 0;
    // The callback says whether the slice may go on. A constant false makes each call do the least
    // it can, so the proof is cut at as many points as possible.
    while (!proof.Work([] { return false; })) {
        ++slices;
        EXPECT_GE(proof.Progress(), last);
        last = proof.Progress();
    }
    EXPECT_GT(slices, 100) << "one slice is a few frames of one run";
    EXPECT_EQ(proof.Progress(), 1.0f);
    const ProofResult atOnce = EditorProof::Prove(level, pieces, "Mine");
    // Where the work is cut must not change the search, or a slow machine would get another
    // solution than a fast one.
    EXPECT_EQ(proof.Result().solutionText, atOnce.solutionText);
    EXPECT_EQ(proof.Result().par, atOnce.par);
}

struct UnsolvedCase {
    const char* name;
    std::function<void(EditorLevel&)> make;
    int section;
    std::string why;
};

void PrintTo(const UnsolvedCase& c, std::ostream* os) {
    *os << c.name;
}

// Index 1 is the receiver that a section starts with, so the moves take it away from where Empty
// puts it. In the second case section 0 stays as Empty made it, and the failure must carry the
// later section's number.
const UnsolvedCase Unsolved[] = {
    {"AReceiverNoBallReaches", [](EditorLevel& l) { l.Move(0, 1, 3, 6.5); }, 0,
     "Section 0: no drag of a field completes it"},
    {"ALaterSectionNoBallReaches",
     [](EditorLevel& l) {
         l.AddSection();
         l.Move(1, 1, -4, 6.5);
         l.Place(1, PieceKind::Hole, 0, 0);
     },
     1, "Section 1: no drag of a field completes it"},
    {"APieceTheModelDoesNotPlay", [](EditorLevel& l) { l.Place(0, PieceKind::Teleport, 2, 0); }, 0,
     "Section 0/Teleport 1: the model plays no MonoTeleport"},
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class EditorProofUnsolvedTest : public EditorProofTest, public ::testing::WithParamInterface<UnsolvedCase> {};

TEST_P(EditorProofUnsolvedTest, NamesTheSection) {
    EditorLevel level = EditorLevel::Empty();
    GetParam().make(level);
    const ProofResult proof = EditorProof::Prove(level, pieces, "Mine");
    EXPECT_FALSE(proof.proven);
    EXPECT_EQ(proof.failedSection, GetParam().section);
    EXPECT_EQ(proof.why, GetParam().why);
    // A failed proof must leave neither a par nor a script that could be saved as if the level
    // were solved.
    EXPECT_EQ(proof.par, 0);
    EXPECT_TRUE(proof.solutionText.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, EditorProofUnsolvedTest, ::testing::ValuesIn(Unsolved),
                         [](const ::testing::TestParamInfo<UnsolvedCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace Orrery::Testing
