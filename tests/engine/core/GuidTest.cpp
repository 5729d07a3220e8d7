/*
 * Checks that a Guid keeps its sixteen bytes in the order of its text, writes two text forms,
 * reads both back and refuses the malformed ones listed here. Random values are judged by a local
 * pattern check that does not rely on the class, fixed values by known bytes and text. TryParse
 * and Parse run on the same bad inputs, so the empty result of one and the FormatError of the
 * other stay in step. The last test ties ordering, emptiness and hashing together, which a key in
 * ordered and hashed containers needs.
 */
#include "engine/core/Guid.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Errors.h"

using namespace Orrery::Engine;

namespace {

// "xxxxxxxx-xxxx-4xxx-Yxxx-xxxxxxxxxxxx": lowercase hexadecimal, version 4, Y one of 8, 9, a, b.
bool IsStandardVersion4(const std::string& text) {
    // Must come first: the indexing of text[14] and text[19] at the end relies on this length.
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // Fails both ways, on a hyphen missing from one of the four places and on a hyphen
        // anywhere else.
        if (hyphen != (c == '-')) return false;
        if (!hyphen && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    // Index 14 opens the third group (8 + 1 + 4 + 1) and index 19 the fourth (14 + 4 + 1).
    return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
}

TEST(Guid, NewGuidIsVersion4InStandardForm) {
    std::set<Guid> seen;
    for (int i = 0; i < 200; ++i) {
        const Guid guid = Guid::NewGuid();
        EXPECT_EQ(guid.Version(), 4);
        EXPECT_TRUE(guid.IsRfc4122Variant());
        const std::string text = guid.ToString();
        EXPECT_TRUE(IsStandardVersion4(text)) << text;
        std::string digits = text;
        std::erase(digits, '-');
        EXPECT_EQ(guid.ToString(GuidFormat::Digits), digits);
        // insert() gives false in `second` when an equal value is already in the set.
        EXPECT_TRUE(seen.insert(guid).second) << "repeated " << text;
    }
}

TEST(Guid, ParsesBothFormsInEitherCaseAndRoundTrips) {
    const Guid guid = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    // The bytes follow the text from left to right; the leading groups are not byte-swapped as in
    // little-endian layouts.
    const Guid::Bytes expected = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                  0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(guid.Value(), expected);
    EXPECT_EQ(guid.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(guid.ToString(GuidFormat::Digits), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(Guid::Parse("00112233445566778899AABBCCDDEEFF"), guid);
    EXPECT_EQ(Guid::Parse("00112233-4455-6677-8899-AABBCCDDEEFF"), guid);

    const Guid random = Guid::NewGuid();
    EXPECT_EQ(Guid::Parse(random.ToString()), random);
    EXPECT_EQ(Guid::Parse(random.ToString(GuidFormat::Digits)), random);
}

TEST(Guid, RejectsMalformedText) {
    const char* cases[] = {
        "",
        "00112233445566778899aabbccddeef",         // 31 digits
        "00112233445566778899aabbccddeeff0",       // 33 digits
        "0011223g445566778899aabbccddeeff",        // not hexadecimal
        "0011223-34455-6677-8899-aabbccddeeff",    // hyphen in the wrong place
        "00112233-4455-6677-8899aaabbccddeeff",    // a hyphen replaced by a digit
        "00112233-4455-6677-8899-aabbccddee f",    // space
        "{00112233-4455-6677-8899-aabbccddeeff}",  // braces
        "00112233-445566778899aabbccddeeff",       // only some hyphens
        " 00112233445566778899aabbccddeeff",       // leading space
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Guid::TryParse(text).has_value()) << text;
        // Only FormatError is caught, so an exception of another type also fails the test.
        try {
            Guid::Parse(text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + text + "\""), std::string::npos)
                << e.what();
        }
    }
}

TEST(Guid, OrdersByBytesAndHashesEqualValuesAlike) {
    // `low` has only its last byte set and `high` only its first, so a comparison starting from
    // the wrong end would reverse them.
    const Guid low = Guid::Parse("00000000-0000-0000-0000-0000000000ff");
    const Guid high = Guid::Parse("01000000-0000-0000-0000-000000000000");
    EXPECT_LT(low, high);
    EXPECT_GT(high, low);
    EXPECT_EQ(low <=> Guid::Parse(low.ToString()), std::strong_ordering::equal);
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_FALSE(low.IsEmpty());
    EXPECT_EQ(std::hash<Guid>{}(Guid::Parse(low.ToString())), std::hash<Guid>{}(low));
    EXPECT_EQ(std::hash<Guid>{}(low), static_cast<std::size_t>(low.Hash()));
}

}  // namespace
