// Level progress in the save file and the stars a par time gives.

#include "game/core/LevelProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/core/Log.h"
#include "engine/storage/DataSetCodec.h"
#include "engine/storage/SaveStore.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelPar.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/services/SaveGuard.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

struct StarsCase {
    double seconds;
    int stars;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// StarsCase. Without it, a failing case would be printed as raw bytes.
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
    // Members are constructed before this body runs, so `dir` already has its path although it is
    // declared below.
    LevelProgressTest() { SaveStore::SetSaveDirectory(dir.Path()); }
    Orrery::Testing::TempDirectory dir;
};

TEST_F(LevelProgressTest, ASaveWithoutProgressUnlocksTheLevelsUpToItsIndexAndKeepsThem) {
    struct Case {
        int savedIndex;  // -1: nothing saved
        int unlocked;
    };
    for (const Case c : {Case{-1, 1}, Case{0, 1}, Case{2, 3}, Case{7, 8}}) {
        // Unlocked levels persist in the save, so without this each row would inherit the count of
        // the row before.
        ProcessorSaveLoad::CleanSaves();
        if (c.savedIndex >= 0)
            ProcessorSaveLoad::Save<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, c.savedIndex);
        EXPECT_EQ(LevelProgress::UnlockedCount(), c.unlocked) << "saved index " << c.savedIndex;
        EXPECT_TRUE(LevelProgress::IsUnlocked(c.unlocked - 1));
        EXPECT_FALSE(LevelProgress::IsUnlocked(c.unlocked));
        // Choosing an earlier level rewrites the index; what was unlocked stays unlocked.
        ProcessorSaveLoad::Save<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, 0);
        // Index 0 alone would give a count of 1. The rewrite bypasses LevelProgress, so the
        // earlier count must have been stored by the calls above.
        EXPECT_EQ(LevelProgress::UnlockedCount(), c.unlocked) << "saved index " << c.savedIndex;
    }
}

TEST_F(LevelProgressTest, AWinKeepsTheBestTimeAndTheMostStarsAndUnlocksTheNextLevel) {
    EXPECT_LT(LevelProgress::BestTime(1), 0.0f) << "never won";
    EXPECT_EQ(LevelProgress::Stars(1), 0);
    // Winning index 1 opens index 2, which makes three unlocked levels: 0, 1 and 2.
    LevelProgress::RecordWin(1, 12.0f, 2);
    EXPECT_FLOAT_EQ(LevelProgress::BestTime(1), 12.0f);
    EXPECT_EQ(LevelProgress::Stars(1), 2);
    EXPECT_EQ(LevelProgress::UnlockedCount(), 3);

    LevelProgress::RecordWin(1, 15.0f, 3);
    EXPECT_FLOAT_EQ(LevelProgress::BestTime(1), 12.0f) << "a slower win keeps the best time";
    EXPECT_EQ(LevelProgress::Stars(1), 3);
    // Time and stars are kept independently. The record ends at 9.5 s with 3 stars, a pair that no
    // single win achieved.
    LevelProgress::RecordWin(1, 9.5f, 1);
    EXPECT_FLOAT_EQ(LevelProgress::BestTime(1), 9.5f);
    EXPECT_EQ(LevelProgress::Stars(1), 3) << "fewer stars never replace more";

    // This win alone would unlock only two levels, and the count must not drop from 3 to 2.
    LevelProgress::RecordWin(0, 5.0f, 3);
    EXPECT_EQ(LevelProgress::UnlockedCount(), 3) << "winning an earlier level locks nothing";
    EXPECT_EQ(LevelProgress::Stars(0), 3);
}

// A hint caps the next win at two stars, once, and the mark follows the stars that are kept.
TEST_F(LevelProgressTest, AWinAfterAHintEarnsAtMostTwoStarsAndTheMarkFollowsTheKeptStars) {
    struct Win {
        bool hint;  // a hint was shown before this win
        int stars;  // against the par
        int earned;
        int kept;
        bool marked;
    };
    const Win wins[] = {
        {true, 3, 2, 2, true},    // capped
        {false, 1, 1, 2, true},   // fewer stars without a hint: the hinted two stay, marked
        {true, 3, 2, 2, true},    // capped again; the hint is spent by the win that follows it
        {false, 2, 2, 2, false},  // the same two without a hint: no longer a hinted result
        {true, 1, 1, 2, false},   // a worse hinted win changes nothing
        {false, 3, 3, 3, false}, {true, 3, 2, 3, false},
    };
    for (std::size_t i = 0; i < std::size(wins); ++i) {
        const Win& w = wins[i];
        if (w.hint) {
            LevelProgress::RecordHint(4);
            EXPECT_TRUE(LevelProgress::HintShown(4));
        }
        EXPECT_EQ(LevelProgress::RecordWin(4, 10.0f, w.stars), w.earned) << "win " << i;
        EXPECT_FALSE(LevelProgress::HintShown(4)) << "win " << i << ": the win spends the hint";
        EXPECT_EQ(LevelProgress::Stars(4), w.kept) << "win " << i;
        EXPECT_EQ(LevelProgress::StarsWithHint(4), w.marked) << "win " << i;
    }
    EXPECT_FALSE(LevelProgress::StarsWithHint(3)) << "other levels keep their own";
}

TEST_F(LevelProgressTest, AHintIsKeptUntilTheWinAndAFirstHintedWinOfALevelWithoutParIsMarked) {
    LevelProgress::RecordHint(2);
    ProcessorSaveLoad::Save<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, 2);  // any other save
    EXPECT_TRUE(LevelProgress::HintShown(2)) << "kept in the save, so a relaunch keeps the cap";
    EXPECT_EQ(LevelProgress::RecordWin(2, 30.0f, 0), 0);
    EXPECT_TRUE(LevelProgress::StarsWithHint(2));
}

// A save changed under the running game (replaced by garbage, by a folder, by a link to itself, or with
// a key of another type) never ends it: every read gives the defaults, with one line for the whole run
// of failing reads, and a win is recorded or refused like any other save.
TEST_F(LevelProgressTest, ASaveChangedUnderTheGameGivesDefaultsWithOneLine) {
    const std::filesystem::path saves = dir.Path() / "saves.txt";
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"garbage", [&] { std::ofstream(saves, std::ios::trunc) << "\x01\x02 not a save"; }},
        {"a folder", [&] { std::filesystem::create_directories(saves / "inside"); }},
        {"a link to itself", [&] { std::filesystem::create_symlink(saves.filename(), saves); }},
        {"unlocked as a float",
         [&] {
             std::ofstream(saves, std::ios::trunc) << R"({"LevelsUnlocked": {"type": "float", "value": 4}})";
         }},
    };
    for (const Case& c : cases) {
        SaveGuard::Reset();
        std::filesystem::remove_all(saves);
        LevelProgress::RecordWin(0, 10.0f, 3);
        ASSERT_EQ(LevelProgress::UnlockedCount(), 2) << c.name;
        std::filesystem::remove_all(saves);
        c.change();
        Log::ClearMemory();
        EXPECT_NO_THROW({
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(LevelProgress::UnlockedCount(), 1);
                EXPECT_TRUE(LevelProgress::IsUnlocked(0));
                EXPECT_LT(LevelProgress::BestTime(0), 0.0f) << "the default";
                EXPECT_EQ(LevelProgress::Stars(0), 0);
            }
            LevelProgress::RecordWin(1, 9.0f, 2);
        }) << c.name;
        int readLines = 0;
        for (const LogEntry& entry : Log::Memory())
            if (entry.line.find("the game goes on with the default (said once)") != std::string::npos)
                ++readLines;
        EXPECT_EQ(readLines, 1) << c.name << ": one line for the run of failing reads";
    }
    SaveGuard::Reset();
}

// A win lands in one write, and whatever an older version left torn (a best time without the unlock
// that goes with it) still unlocks the next level.
TEST_F(LevelProgressTest, AWonLevelUnlocksTheNextWhateverTheCountSays) {
    ProcessorSaveLoad::Save<std::int32_t>(LevelProgress::SaveKeyLevelsUnlocked, 1);
    ProcessorSaveLoad::Save<float>("LevelBestTime3", 14.0f);
    EXPECT_EQ(LevelProgress::UnlockedCount(), 4);
    EXPECT_TRUE(LevelProgress::IsUnlocked(3));
    EXPECT_FALSE(LevelProgress::IsUnlocked(4));
}

// A save just under the size limit that a win would take past it: the write is refused (the save
// notice shows), play goes on, and the last good file stays as it was, readable.
TEST_F(LevelProgressTest, AWinThatWouldOutgrowTheSaveIsRefusedAndTheFileKept) {
    SaveGuard::Reset();
    const std::filesystem::path saves = dir.Path() / "saves.txt";
    // The form the store writes, so that any other write would keep the size.
    const std::string head =
        "{\n\"LastLevelIndex\":{\"type\":\"int\",\"value\":0},\n"
        "\"LevelsUnlocked\":{\"type\":\"int\",\"value\":1},\n"
        "\"Filler\":{\"type\":\"string\",\"value\":\"";
    const std::string tail = "\"}\n}\n";
    std::ofstream(saves, std::ios::binary)
        << head << std::string(MaxSaveDataBytes - 40 - head.size() - tail.size(), 'x') << tail;
    const std::uintmax_t size = std::filesystem::file_size(saves);
    ASSERT_EQ(size, MaxSaveDataBytes - 40);
    Log::ClearMemory();

    EXPECT_NO_THROW(LevelProgress::RecordWin(0, 12.0f, 3));
    EXPECT_TRUE(SaveGuard::Failing()) << "the save notice shows";
    EXPECT_TRUE(Log::MemoryContains("more than the 16777216 a save file may have; it was not written"));
    EXPECT_EQ(std::filesystem::file_size(saves), size) << "the last good file is kept";
    EXPECT_EQ(SaveGuard::Load<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, -1), 0) << "and reads";
    SaveGuard::Reset();
}

}  // namespace
