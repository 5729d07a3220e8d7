// The daily level's record in the save file: the best time of the day and the days won in a row.

#include "game/core/DailyRecord.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/storage/SaveStore.h"
#include "game/core/LevelProgress.h"
#include "game/services/ProcessorSaveLoad.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class DailyRecordTest : public Orrery::Testing::EngineFixture {
  protected:
    DailyRecordTest() { SaveStore::SetSaveDirectory(dir.Path()); }
    Orrery::Testing::TempDirectory dir;
};

constexpr std::int64_t Monday = 20514;  // 2026-03-02

TEST_F(DailyRecordTest, TheBestTimeIsTheDaysAndTheStreakCountsDaysInARow) {
    EXPECT_FALSE(DailyRecord::For(Monday).wonToday);
    EXPECT_EQ(DailyRecord::For(Monday).streak, 0);

    DailyRecord::State s = DailyRecord::RecordWin(Monday, 20.0f);
    EXPECT_TRUE(s.wonToday);
    EXPECT_FLOAT_EQ(s.bestToday, 20.0f);
    EXPECT_EQ(s.streak, 1);
    EXPECT_FLOAT_EQ(DailyRecord::RecordWin(Monday, 25.0f).bestToday, 20.0f) << "a slower win keeps the best";
    EXPECT_FLOAT_EQ(DailyRecord::RecordWin(Monday, 18.5f).bestToday, 18.5f);
    EXPECT_EQ(DailyRecord::For(Monday).streak, 1) << "a day won twice counts once";

    // The next morning the streak still shows, the time is not today's; winning grows it.
    s = DailyRecord::For(Monday + 1);
    EXPECT_FALSE(s.wonToday);
    EXPECT_LT(s.bestToday, 0.0f);
    EXPECT_EQ(s.streak, 1);
    EXPECT_EQ(DailyRecord::RecordWin(Monday + 1, 30.0f).streak, 2);
    EXPECT_FLOAT_EQ(DailyRecord::For(Monday + 1).bestToday, 30.0f) << "a new day, a new best";
    EXPECT_EQ(DailyRecord::RecordWin(Monday + 2, 30.0f).streak, 3);

    // A day missed breaks it; the next win starts again.
    EXPECT_EQ(DailyRecord::For(Monday + 4).streak, 0);
    EXPECT_EQ(DailyRecord::RecordWin(Monday + 4, 12.0f).streak, 1);
    // A clock set back changes nothing.
    EXPECT_EQ(DailyRecord::RecordWin(Monday + 1, 5.0f).streak, 0);
    EXPECT_EQ(DailyRecord::For(Monday + 4).streak, 1);
    EXPECT_FLOAT_EQ(DailyRecord::For(Monday + 4).bestToday, 12.0f);
}

TEST_F(DailyRecordTest, ItLivesInTheSaveFileBesideTheLevelsAndKeepsThem) {
    LevelProgress::RecordWin(0, 9.0f, 3);
    DailyRecord::RecordWin(Monday, 20.0f);
    EXPECT_FLOAT_EQ(LevelProgress::BestTime(0), 9.0f);
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>(DailyRecord::SaveKeyLastWon, 0), Monday);
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>(DailyRecord::SaveKeyStreak, 0), 1);
    EXPECT_FLOAT_EQ(ProcessorSaveLoad::Load<float>(DailyRecord::SaveKeyBestTime, 0.0f), 20.0f);

    // A damaged value of another type reads as nothing won, and the next win writes it afresh.
    ProcessorSaveLoad::Save<std::string>(DailyRecord::SaveKeyLastWon, "yesterday");
    EXPECT_EQ(DailyRecord::For(Monday).streak, 0);
    EXPECT_EQ(DailyRecord::RecordWin(Monday, 22.0f).streak, 1);
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>(DailyRecord::SaveKeyLastWon, 0), Monday);
    EXPECT_FLOAT_EQ(LevelProgress::BestTime(0), 9.0f);
}

}  // namespace
