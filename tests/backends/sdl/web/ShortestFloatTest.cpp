// The web build's floating-point <charconv> (libc++ 13 has none) must write what the desktop's
// std::to_chars writes, byte for byte, or saves and traces would differ between the two builds; and it
// must read numbers as std::from_chars does.

#include "backends/sdl/web/libcxx13/ShortestFloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

// The reference side: the text std::to_chars picks for the value in its shortest form. A double
// needs at most 24 characters that way, so 64 leave ample room. No terminating zero is written, so
// the returned pointer marks the end.
template <class T>
std::string Desktop(T value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A null end means the text did not fit. It becomes a marker no number can produce, so the
// comparison fails with readable text instead of building a string from null.
template <class T>
std::string Web(T value) {
    char buffer[64];
    char* end = OrreryLibcxx13::ShortestText(buffer, buffer + sizeof buffer, value);
    return end ? std::string(buffer, end) : std::string("<no room>");
}

TEST(ShortestFloatTest, WritesWhatStdToCharsWritesForEdgeValues) {
    // The shortest form takes fixed or scientific notation, whichever is shorter, and fixed on a
    // tie. So 1e10f gives "1e+10" (5 characters against 11), 1200 stays "1200", and 0.001f stays
    // "0.001" because "1e-03" is just as long.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            0.1f,
                            0.5f,
                            1e-7f,
                            1.5e-5f,
                            123456.0f,
                            1234567.0f,
                            1e10f,
                            1.2e20f,
                            16777216.0f,
                            1200.0f,
                            0.001f,
                            3.14159274f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN()};
    // Texts are compared, not values, since NaN equals nothing and -0 equals 0. The bit pattern in
    // the message tells such inputs apart.
    for (float f : floats)
        EXPECT_EQ(Web(f), Desktop(f)) << "float bits " << std::bit_cast<std::uint32_t>(f);
    const double doubles[] = {0.0, 0.1, 1.0 / 3.0, 1e100, 1e-300, 120.00000625848770, 5e-324, 1e21, 1e22};
    for (double d : doubles)
        EXPECT_EQ(Web(d), Desktop(d)) << d;
}

TEST(ShortestFloatTest, WritesWhatStdToCharsWritesForRandomBitPatterns) {
    // The fixed seed gives the same sequence on every run and platform, so a failure can be
    // reproduced.
    std::mt19937_64 random(7);
    int mismatches = 0;
    // Stops soon after the fifth mismatch, so a broken writer does not flood the log.
    for (int i = 0; i < 30000 && mismatches < 5; ++i) {
        // Random bits, unlike random values, spread over all exponents and can also give
        // subnormals, infinities and NaNs.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        const double d = std::bit_cast<double>(random());
        if (Web(f) != Desktop(f)) {
            ++mismatches;
            ADD_FAILURE() << "float " << Desktop(f) << " written as " << Web(f);
        }
        if (Web(d) != Desktop(d)) {
            ++mismatches;
            ADD_FAILURE() << "double " << Desktop(d) << " written as " << Web(d);
        }
    }
}

TEST(ShortestFloatTest, ReportsABufferTooSmall) {
    // Four characters: "0.125" needs five and must be refused, "0.5" needs three and fits.
    char buffer[4];
    EXPECT_EQ(OrreryLibcxx13::ShortestText(buffer, buffer + sizeof buffer, 0.125f), nullptr);
    EXPECT_NE(OrreryLibcxx13::ShortestText(buffer, buffer + sizeof buffer, 0.5f), nullptr);
}

TEST(ShortestFloatTest, ReadsAsStdFromCharsReads) {
    struct Case {
        std::string text;
        std::errc error;
        std::size_t used;
    };
    // Parsing stops at the first character that cannot continue the number: "0x10" yields 0 from
    // one character. A leading plus or space is refused with nothing consumed, while 1e400, beyond
    // a double's range, still consumes all five characters.
    const Case cases[] = {
        {"0.5", std::errc(), 3},
        {"-2.25e3", std::errc(), 7},
        {"1e400", std::errc::result_out_of_range, 5},
        {"12abc", std::errc(), 2},
        {"0x10", std::errc(), 1},
        {"+1", std::errc::invalid_argument, 0},
        {" 1", std::errc::invalid_argument, 0},
        {"", std::errc::invalid_argument, 0},
        {"-", std::errc::invalid_argument, 0},
        {"inf", std::errc(), 3},
        {".5", std::errc(), 2},
    };
    for (const Case& c : cases) {
        // No case reads as -7, so a parser that reports success without storing a value is caught.
        double web = -7.0, desktop = -7.0;
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        const auto expected = std::from_chars(first, last, desktop);
        const OrreryLibcxx13::ParsedNumber got = OrreryLibcxx13::ParseFloat(first, last, web);
        // Checked against both the library and the table, so a failure shows which of them
        // disagrees.
        EXPECT_EQ(got.error, expected.ec) << c.text;
        EXPECT_EQ(got.error, c.error) << c.text;
        EXPECT_EQ(got.end - first, expected.ptr - first) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(got.end - first), c.used) << c.text;
        if (got.error == std::errc()) {
            EXPECT_EQ(web, desktop) << c.text;
        }
    }
}

}  // namespace
