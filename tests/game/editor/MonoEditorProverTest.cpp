// Prove in the game: the proof goes on a slice a frame (here a fixed number of pieces of work, as the
// headless runner slices), the bar fills on the way, and the result is the proof made at once; a
// cancelled proof leaves no result.

#include "game/editor/MonoEditorProver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/EngineFixture.h"
#include "engine/content/AssetDatabase.h"
#include "game/editor/EditorLevelFile.h"
#include "game/levelgen/WorkSlice.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Source;

class MonoEditorProverTest : public EngineFixture {
  protected:
    MonoEditorProverTest() {
        Engine::AssetDatabase::SetRoot(ORRERY_ASSETS_DIR);
        Engine::Layer& layer = StartLayer();
        prover = &GetScene().CreateObject("Level Editor").AddComponent<MonoEditorProver>();
        prover->Bind(layer);
        std::ifstream in(std::filesystem::path(ORRERY_ASSETS_DIR) / "levels/level1.json");
        std::string where, why;
        EXPECT_TRUE(EditorLevelFile::Read(nlohmann::json::parse(in), level, where, why)) << why;
        WorkSlice::ByWork(20);
    }
    ~MonoEditorProverTest() override { WorkSlice::ByWork(0); }
    MonoEditorProver* prover = nullptr;
    EditorLevel level;
};

TEST_F(MonoEditorProverTest, ProvesASliceAFrameToTheResultOfAProofAtOnce) {
    prover->Prove(level, "Mine");
    EXPECT_TRUE(prover->Busy());
    float last = 0.0f;
    int frames = 0;
    while (prover->Busy() && frames < 100000) {
        Frames(1);
        ++frames;
        EXPECT_GE(prover->Progress(), last);
        last = prover->Progress();
    }
    EXPECT_GT(frames, 10) << "no frame does the whole proof";
    ASSERT_TRUE(prover->Result().has_value());
    EXPECT_EQ(prover->Progress(), 1.0f);
    const ProofResult atOnce = EditorProof::Prove(level, PieceLibrary::Load(), "Mine");
    ASSERT_TRUE(atOnce.proven);
    EXPECT_EQ(prover->Result()->solutionText, atOnce.solutionText);
    EXPECT_EQ(prover->Result()->par, atOnce.par);
}

TEST_F(MonoEditorProverTest, ACancelledProofLeavesNoResult) {
    prover->Prove(level, "Mine");
    Frames(3);
    prover->Cancel();
    EXPECT_FALSE(prover->Busy());
    Frames(3);
    EXPECT_FALSE(prover->Result().has_value());
    EXPECT_EQ(prover->Progress(), 0.0f);
}

}  // namespace
}  // namespace Orrery::Testing
