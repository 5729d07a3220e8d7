/*
 * Runs CompositeFormat::Format over two tables, one of correct results and one of malformed input.
 * Both use the same row type: in the first table the last string is the whole output, in the
 * second it is a fragment that the FormatError's message must contain. A failing row prints its
 * format or the message it got, and the loop goes on to the next row.
 */
#include "game/ui/localization/CompositeFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Errors.h"

using Orrery::Engine::FormatError;
using Orrery::Source::CompositeFormat;
using Orrery::Source::FormatArgument;

namespace {

struct Case {
    const char* format;
    std::vector<FormatArgument> args;
    const char* expected;
};

// An item has the form {index,alignment:format}, where the last two parts are optional and doubled
// braces stand for literal ones. A positive alignment pads on the left, a negative one on the
// right, and text that is already wider is not cut.
TEST(CompositeFormatTest, ItemsWriteTheirArgumentUnderAlignmentAndFormat) {
    // Width counts characters, not bytes: "Уров" is four letters in eight UTF-8 bytes and still
    // gets two spaces at width 6. Rounding comes before grouping, so 999.96 under N1 becomes
    // 1,000.0 with its comma. D pads the digits and leaves the sign out of the count, so -7 under
    // D3 is -007. A text argument ignores its numeric format.
    const std::vector<Case> cases = {
        {"{1} of {0} {{x}}", {"a", "b"}, "b of a {x}"},
        {"Level {0}", {3}, "Level 3"},
        {"{0}", {2.5}, "2.5"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {100.0}, "100"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {1e-5}, "1E-05"},
        {"{0}", {1e20}, "1E+20"},
        {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"{0}", {std::nan("")}, "NaN"},
        {"{0:F2}", {-std::numeric_limits<double>::infinity()}, "-Infinity"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0, 4 }]", {"ab"}, "[  ab]"},
        {"[{0,-6}]", {"Уров"}, "[Уров  ]"},
        {"[{0,2}]", {"longer"}, "[longer]"},
        {"[{0,8:F2}]", {3.14159}, "[    3.14]"},
        {"{0:N2}", {1234567.891}, "1,234,567.89"},
        {"{0:N2}", {1234}, "1,234.00"},
        {"{0:N0}", {-1234}, "-1,234"},
        {"{0:N1}", {999.96}, "1,000.0"},
        {"{0:D3}", {7}, "007"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:D}", {12345}, "12345"},
        {"{0:F1}", {2.26}, "2.3"},
        {"{0:F1}", {3}, "3.0"},
        {"{0:F}", {1.5}, "1.50"},
        {"{0:F0}", {-0.4}, "-0"},
        {"{0:E2}", {12345.0}, "1.23E+004"},
        {"{0:e}", {0.5}, "5.000000e-001"},
        {"{0:P1}", {0.125}, "12.5 %"},
        {"{0:P0}", {1}, "100 %"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:G3}", {1234.5}, "1.23E+03"},
        {"{0:G}", {1234}, "1234"},
        {"{0:R}", {0.30000000000000004}, "0.30000000000000004"},
        {"{0:N2}", {"text"}, "text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.expected) << c.format;
}

TEST(CompositeFormatTest, MalformedFormatsAreErrorsNamingTheFormatAndWhat) {
    // Offsets count from 0, so the brace in "Level {0" is at 6. Formats are limited to the
    // standard letters, which is why the pattern 0.00 is refused, and D rejects 2.5 instead of
    // rounding it. The limits on index, width and precision turn oversized numbers into errors.
    const std::vector<Case> cases = {
        {"{2}", {"a"}, "no argument 2 (1 given)"},
        {"Level {0", {1}, "item at offset 6: unclosed {"},
        {"{", {}, "unclosed {"},
        {"{0:N2", {1}, "unclosed {"},
        {"{x}", {"a"}, "expected an argument index"},
        {"{-1}", {"a"}, "expected an argument index"},
        {"{0,}", {"a"}, "expected an alignment"},
        {"{0 x}", {"a"}, "malformed format item"},
        {"{0:N{1}}", {1, 2}, "malformed format item"},
        {"a } b", {}, "a } at offset 2 closes no item"},
        {"{0,99999}", {1}, "alignment wider than 10000"},
        {"{99999999}", {1}, "an argument index too large"},
        {"{0:D2}", {2.5}, "format D takes integers only, not 2.5"},
        {"{0:0.00}", {2.5}, "format string \"0.00\" is not one of"},
        {"{0:Q}", {1}, "format string \"Q\" is not one of"},
        {"{0:F100}", {1.0}, "precision above 99"},
    };
    for (const Case& c : cases) {
        try {
            // Reaching the next line means that nothing was thrown, so the produced text is kept
            // to be shown in the failure.
            const std::string text = CompositeFormat::Format(c.format, c.args);
            ADD_FAILURE() << c.format << " gave " << text;
        } catch (const FormatError& e) {
            const std::string message = e.what();
            // The message must quote the whole format as well as the reason, so that the faulty
            // string can be found from the error alone.
            EXPECT_NE(message.find(std::string("format \"") + c.format + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

}  // namespace
