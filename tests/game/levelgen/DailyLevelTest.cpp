/*
 * Tests the conversion between calendar dates and day counts, and the daily level request built
 * from a date. A table drives the round trip from text to days and back, and the request test
 * steps on from one Monday by adding to its day count.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/levelgen/DailyLevel.h"

using namespace Orrery::Source;

namespace {

struct DateCase {
    const char* text;
    std::int64_t days;
};

class CivilDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(CivilDateTest, CountsDaysFromTheEpochBothWays) {
    const std::optional<CivilDate> date = CivilDate::Parse(GetParam().text);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->DaysSinceEpoch(), GetParam().days);
    EXPECT_EQ(CivilDate::FromDays(GetParam().days).Text(), GetParam().text);
}

// Both sides of the epoch are covered, and so are the leap rules: 2000-02-29 exists and lies 59
// days after 2000-01-01 (10957 + 59 = 11016), while 2100 has no such day, so its 1 March lies 59
// days into the year.
INSTANTIATE_TEST_SUITE_P(Dates, CivilDateTest,
                         ::testing::Values(DateCase{"1970-01-01", 0}, DateCase{"1969-12-31", -1},
                                           DateCase{"2000-02-29", 11016}, DateCase{"2026-03-01", 20513},
                                           DateCase{"2100-03-01", 47541}, DateCase{"0001-01-01", -719162}));

TEST(CivilDateTest, OnlyRealDatesInTheirOneFormAreRead) {
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-3-1", "26-03-01",
                            "2026/03/01", "2026-03-01 ", "0000-01-01", ""})
        EXPECT_FALSE(CivilDate::Parse(bad)) << bad;
    EXPECT_TRUE(CivilDate::Parse("2024-02-29"));
}

TEST(DailyLevelTest, EachDayHasItsOwnSeedAndTheWeekClimbs) {
    // 2026-03-02 is a Monday.
    const CivilDate monday = *CivilDate::Parse("2026-03-02");
    const GeneratorRequest first = DailyLevel::RequestFor(monday);
    EXPECT_EQ(first.difficulty, 300);
    // Six days on is Sunday, at 600; the seventh day is Monday again and falls back to 300.
    EXPECT_EQ(DailyLevel::RequestFor(CivilDate::FromDays(monday.DaysSinceEpoch() + 6)).difficulty, 600);
    EXPECT_EQ(DailyLevel::RequestFor(CivilDate::FromDays(monday.DaysSinceEpoch() + 7)).difficulty, 300);
    EXPECT_EQ(first.levelName, "Daily");
    EXPECT_EQ(DailyLevel::RequestFor(monday).seed, first.seed) << "the same day, the same level";
    // The next 29 days are compared with this Monday, not with each other.
    for (int day = 1; day < 30; ++day)
        EXPECT_NE(DailyLevel::RequestFor(CivilDate::FromDays(monday.DaysSinceEpoch() + day)).seed,
                  first.seed);
}

}  // namespace
