/*
 * Tests the seeded random numbers: the fixed output sequence, the mixing of two numbers into a
 * seed, and the bounds of the range draws.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "game/levelgen/SeededRandom.h"

using Orrery::Source::SeededRandom;

namespace {

TEST(SeededRandomTest, ASeedGivesTheSameNumbersInEveryBuild) {
    // SplitMix64's own reference outputs for seed 0: the web build must draw exactly these too.
    SeededRandom random(0);
    EXPECT_EQ(random.Next(), 0xe220a8397b1dcdafULL);
    EXPECT_EQ(random.Next(), 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(random.Next(), 0x06c45d188009454fULL);
    SeededRandom again(0);
    EXPECT_EQ(again.Next(), 0xe220a8397b1dcdafULL);
    EXPECT_NE(SeededRandom::Mix(7, 1), SeededRandom::Mix(7, 2));
    EXPECT_NE(SeededRandom::Mix(7, 1), SeededRandom::Mix(8, 1));
}

TEST(SeededRandomTest, DrawsStayInTheirRangeAndReachBothEnds) {
    SeededRandom random(42);
    std::array<int, 7> seen{};
    for (int i = 0; i < 7000; ++i) {
        const std::int32_t v = random.Between(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        // Shifts -3 to 3 onto the array's 0 to 6.
        const std::int32_t slot = v + 3;
        ++seen[static_cast<std::size_t>(slot)];
    }
    // 7000 draws over 7 values average 1000 each; the seed is fixed, so the counts do not change
    // between runs.
    for (int count : seen)
        EXPECT_NEAR(count, 1000, 150) << "each value about as likely";
    // A range of one value leaves no choice.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(random.Below(1), 0u);
    EXPECT_EQ(random.Between(5, 5), 5);
}

}  // namespace
