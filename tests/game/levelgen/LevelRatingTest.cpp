/*
 * Tests how hard a level is rated to be, from how many of the tried moves complete each section. A
 * fixed-point logarithm turns that share into bits per section, and the level's score combines the
 * sections' bits; results are whole hundredths, so they are compared exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "game/levelgen/LevelRating.h"

using namespace Orrery::Source;

namespace {

TEST(LevelRatingTest, Log2IsExactAtPowersOfTwoAndCloseBetween) {
    // Results are fixed-point with 16 fraction bits, so the logarithm of 2^shift is shift times
    // 65536 with no rounding.
    for (std::uint64_t shift = 0; shift < 63; ++shift)
        EXPECT_EQ(Log2Q16(std::uint64_t{1} << shift), static_cast<std::int64_t>(shift) << 16) << shift;
    // log2(144) = 7.169925..., log2(3) = 1.5849625..., log2(1600) = 10.643856...
    EXPECT_NEAR(Log2Q16(144) / 65536.0, 7.169925, 2e-5);
    EXPECT_NEAR(Log2Q16(3) / 65536.0, 1.5849625, 2e-5);
    EXPECT_NEAR(Log2Q16(1600) / 65536.0, 10.643856, 2e-5);
    EXPECT_NEAR(Log2Q16(UINT64_MAX) / 65536.0, 64.0, 2e-5);
}

struct BitsCase {
    SectionRating section;
    std::int32_t bits;
    std::int32_t permille;
};

class SectionBitsTest : public ::testing::TestWithParam<BitsCase> {};

TEST_P(SectionBitsTest, AreTheLogOfTheShareThatFailsPlusABitPerExtraMove) {
    EXPECT_EQ(GetParam().section.BitsHundredths(), GetParam().bits);
    EXPECT_EQ(GetParam().section.ForgivenessPermille(), GetParam().permille);
}

// Bits are log2 of tried over completing, in hundredths, plus 100 per extra move: 16 of 1600 gives
// log2(100) = 6.64, and the second move makes it 764. Forgiveness is the completing share in
// thousandths: 19 of 144 gives 132.
INSTANTIATE_TEST_SUITE_P(Sections, SectionBitsTest,
                         ::testing::Values(BitsCase{{1, 144, 72}, 100, 500},  // one move in two
                                           BitsCase{{1, 144, 144}, 0, 1000},  // every move
                                           BitsCase{{1, 144, 1}, 717, 7},     // one move in 144
                                           BitsCase{{1, 144, 19}, 292, 132},  // level 1's kind
                                           BitsCase{{2, 1600, 16}, 764, 10},  // a pair in a hundred
                                           BitsCase{{1, 144, 0}, 0, 0},       // unsolved: no score
                                           BitsCase{{1, 0, 0}, 0, 0}));       // nothing tried

TEST(LevelRatingTest, TheScoreIsTheHardestSectionAndAQuarterOfTheRest) {
    LevelRating rating;
    rating.sections = {{1, 144, 72}, {1, 144, 1}, {1, 144, 36}};  // 1.00, 7.17, 2.00 bits
    // The other two sections add up to 100 + 200 hundredths, and a quarter of that is 75.
    EXPECT_EQ(rating.ScoreHundredths(), 717 + 75);
    EXPECT_EQ(rating.Moves(), 3);
    EXPECT_TRUE(rating.Solved());
    EXPECT_EQ(HundredthsText(rating.ScoreHundredths()), "7.92");
    // The sign must survive even though the whole part is 0.
    EXPECT_EQ(HundredthsText(-5), "-0.05");
    EXPECT_EQ(rating.sections[1].Text(), "1 of 144 single drags complete it (0.7 %): 7.17 bits");

    rating.sections.push_back({2, 1600, 0});
    EXPECT_FALSE(rating.Solved()) << "a section no move completes";
    EXPECT_EQ(rating.Moves(), 5);
    EXPECT_FALSE(LevelRating{}.Solved());
}

}  // namespace
