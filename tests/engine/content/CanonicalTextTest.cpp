/*
 * Pins down the single written form that CanonicalText gives to numbers and to content JSON. A
 * table of doubles is run through Number, while Of takes JSON text plus the path it is reported
 * under and returns the rewritten text. That output is compared character for character, fed back
 * in to show that it no longer changes, and parsed to show that the values survived. The last test
 * covers input that cannot be rewritten, which surfaces as a ContentError naming the given path.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/CanonicalText.h"
#include "engine/core/Errors.h"

using Orrery::Engine::CanonicalText;

namespace {

struct NumberCase {
    double value;
    const char* text;
};

class CanonicalNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CanonicalNumberTest, IsWrittenOneWay) {
    EXPECT_EQ(CanonicalText::Number(GetParam().value), GetParam().text);
}

// The digits depend on whether a float holds the value exactly. 1/3 is not a float value, so it
// keeps sixteen digits. 9007199254740992 * 4 is 2^55, or 36028797018963968, which a float does
// hold, so the eight digits that lead back to that float are enough.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CanonicalNumberTest,
    ::testing::Values(NumberCase{3.0, "3"}, NumberCase{-0.0, "0"}, NumberCase{-12.0, "-12"},
                      NumberCase{0.5, "0.5"}, NumberCase{8.4, "8.4"},
                      // What a float field holds reads back as the decimal it was written as.
                      NumberCase{static_cast<double>(26.488f), "26.488"},
                      NumberCase{static_cast<double>(0.1f), "0.1"},
                      NumberCase{1.0 / 3.0, "0.3333333333333333"}, NumberCase{1e20, "1e+20"},
                      NumberCase{1e-7, "1e-07"}, NumberCase{9007199254740992.0 * 4.0, "3.6028797e+16"}));

TEST(CanonicalTextTest, ObjectsAreBlocksInAFixedOrderAndEverythingElseOneLine) {
    const std::string text = CanonicalText::Of(R"({"children": [
        {"include": "parts/a.json", "transform": {"scale": 2, "position": [1.0, 0, -0.0]}, "active": false, "name": "A"},
        {"components": [], "name": "Empty"}],
      "components": [{"speed": 4.50, "type": "Probe", "lens": {"z": 1, "a": [true, null, "t\u00e9\"x"]}}],
      "transform": {"type": "RectTransform", "anchor": [0, 1], "rotation": [0, 90, 0], "position": [0, 0.25, 0]},
      "active": true, "layer": "Floor", "name": "Root"})",
                                               "parts/root.json");
    // Component keys other than "type" come out alphabetically, so "lens" precedes "speed" and "a"
    // precedes "z". The include stays on one line although it is an object, and an empty list is
    // kept as [].
    EXPECT_EQ(text, R"({
  "name": "Root",
  "layer": "Floor",
  "active": true,
  "transform": {"type": "RectTransform", "position": [0, 0.25, 0], "rotation": [0, 90, 0], "anchor": [0, 1]},
  "components": [
    {"type": "Probe", "lens": {"a": [true, null, "té\"x"], "z": 1}, "speed": 4.5}
  ],
  "children": [
    {"include": "parts/a.json", "name": "A", "active": false, "transform": {"position": [1, 0, 0], "scale": 2}},
    {
      "name": "Empty",
      "components": []
    }
  ]
}
)");
    EXPECT_EQ(CanonicalText::Of(text, "parts/root.json"), text) << "canonical text written again is the same";
    // The parsed values compare without regard to key order, and 1.0 equals 1, so this fails on a
    // lost or altered value but not on layout.
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({"children": [
        {"include": "parts/a.json", "transform": {"scale": 2, "position": [1, 0, 0]}, "active": false, "name": "A"},
        {"components": [], "name": "Empty"}],
      "components": [{"speed": 4.5, "type": "Probe", "lens": {"z": 1, "a": [true, null, "t\u00e9\"x"]}}],
      "transform": {"type": "RectTransform", "anchor": [0, 1], "rotation": [0, 90, 0], "position": [0, 0.25, 0]},
      "active": true, "layer": "Floor", "name": "Root"})"))
        << "the same values";
}

TEST(CanonicalTextTest, TextThatIsNotJsonIsTheFilesProblem) {
    try {
        // A parser that silently kept one of the two names would lose data in the rewrite, so the
        // repeated key has to be an error.
        CanonicalText::Of(R"({"name": "A", "name": "B"})", "levels/twice.json");
        FAIL() << "no error";
    } catch (const Orrery::Engine::ContentError& e) {
        EXPECT_STREQ(e.what(), "levels/twice.json: /name: duplicate key \"name\"");
    }
    EXPECT_THROW(CanonicalText::Of("{", "levels/cut.json"), Orrery::Engine::ContentError);
}

}  // namespace
