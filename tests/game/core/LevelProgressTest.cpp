// Level progress in the save file and the stars a par time gives.

#include "game/core/LevelProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/storage/SaveStore.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelPar.h"
#include "game/services/ProcessorSaveLoad.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

struct StarsCase {
    double seconds;
    int stars;
};

void PrintTo(const StarsCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class LevelParStarsTest : public ::testing::TestWithParam<StarsCase> {};

TEST_P(LevelParStarsTest, ThreeWithinTheParTwoWithinTwiceItOneOtherwise) {
    MonoLevelPar par;
    par.parSeconds = 10.0f;
    EXPECT_EQ(par.StarsFor(GetParam().seconds), GetParam().stars) << GetParam().seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Par10, LevelParStarsTest,
                         ::testing::Values(StarsCase{0.5, 3}, StarsCase{10.0, 3}, StarsCase{10.01, 2},
                                           StarsCase{20.0, 2}, StarsCase{20.01, 1}, StarsCase{500.0, 1}),
                         [](const ::testing::TestParamInfo<StarsCase>& param) {
                             return "Ms" + std::to_string(std::lround(param.param.seconds * 1000.0));
                         });

class LevelProgressTest : public Orrery::Testing::EngineFixture {
  protected:
    LevelProgressTest() { SaveStore::SetSaveDirectory(dir.Path()); }
    Orrery::Testing::TempDirectory dir;
};

TEST_F(LevelProgressTest, ASaveWithoutProgressUnlocksTheLevelsUpToItsIndexAndKeepsThem) {
    struct Case {
        int savedIndex;  // -1: nothing saved
        int unlocked;
    };
    for (const Case c : {Case{-1, 1}, Case{0, 1}, Case{2, 3}, Case{7, 8}}) {
        ProcessorSaveLoad::CleanSaves();
        if (c.savedIndex >= 0)
            ProcessorSaveLoad::Save<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, c.savedIndex);
        EXPECT_EQ(LevelProgress::UnlockedCount(), c.unlocked) << "saved index " << c.savedIndex;
        EXPECT_TRUE(LevelProgress::IsUnlocked(c.unlocked - 1));
        EXPECT_FALSE(LevelProgress::IsUnlocked(c.unlocked));
        // Choosing an earlier level rewrites the index; what was unlocked stays unlocked.
        ProcessorSaveLoad::Save<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, 0);
        EXPECT_EQ(LevelProgress::UnlockedCount(), c.unlocked) << "saved index " << c.savedIndex;
    }
}

TEST_F(LevelProgressTest, AWinKeepsTheBestTimeAndTheMostStarsAndUnlocksTheNextLevel) {
    EXPECT_LT(LevelProgress::BestTime(1), 0.0f) << "never won";
    EXPECT_EQ(LevelProgress::Stars(1), 0);
    LevelProgress::RecordWin(1, 12.0f, 2);
    EXPECT_FLOAT_EQ(LevelProgress::BestTime(1), 12.0f);
    EXPECT_EQ(LevelProgress::Stars(1), 2);
    EXPECT_EQ(LevelProgress::UnlockedCount(), 3);

    LevelProgress::RecordWin(1, 15.0f, 3);
    EXPECT_FLOAT_EQ(LevelProgress::BestTime(1), 12.0f) << "a slower win keeps the best time";
    EXPECT_EQ(LevelProgress::Stars(1), 3);
    LevelProgress::RecordWin(1, 9.5f, 1);
    EXPECT_FLOAT_EQ(LevelProgress::BestTime(1), 9.5f);
    EXPECT_EQ(LevelProgress::Stars(1), 3) << "fewer stars never replace more";

    LevelProgress::RecordWin(0, 5.0f, 3);
    EXPECT_EQ(LevelProgress::UnlockedCount(), 3) << "winning an earlier level locks nothing";
    EXPECT_EQ(LevelProgress::Stars(0), 3);
}

}  // namespace
