// Markup of rich text labels read into styled runs for drawing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/text/MarkupReader.h"
#include "engine/ui/RichTextMarkup.h"

using Orrery::Engine::Vec4;
using Orrery::Sdl::MarkupReader;
using Orrery::Sdl::TextStyle;

namespace {

// Feeds label markup through MarkupReader and checks the styled runs that come out. Read drains
// the reader into Run values and Joined glues their texts back together, so one test can compare
// them with what RichTextMarkup::StripMarkup returns. The others look at nested styles, the values
// tags accept and nesting twelve levels deep.
struct Run {
    std::string text;  // "\n" for a line break
    TextStyle style;
};

std::vector<Run> Read(std::string_view text, bool rich = true) {
    TextStyle base;
    // Relative sizes in these tests are worked from this 40: 150% gives 60, +8 gives 48 and 0.5em
    // gives 20.
    base.size = 40.0f;
    MarkupReader reader(text, rich, base);
    std::vector<Run> runs;
    // Text and style are copied out before the next call to Next. A line break becomes "\n" with a
    // default style, so its style pointer is not read.
    for (auto p = reader.Next(); p.kind != MarkupReader::Kind::End; p = reader.Next())
        runs.push_back(p.kind == MarkupReader::Kind::LineBreak ? Run{"\n", {}}
                                                               : Run{std::string(p.text), *p.style});
    return runs;
}

std::string Joined(const std::vector<Run>& runs) {
    std::string s;
    for (const Run& r : runs)
        s += r.text;
    return s;
}

TEST(MarkupReader, RunsCarryTheirStylesAndNestingUnwinds) {
    const auto runs = Read("a<b>b<i>c</i></b>d<color=#FF0000>e<color=blue>f</color>g</color>h");
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_TRUE(runs[2].style.bold && runs[2].style.italic);
    EXPECT_FALSE(runs[3].style.bold || runs[3].style.italic);
    EXPECT_EQ(runs[4].style.color, Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(runs[5].style.color, Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(runs[6].style.color, Vec4(1.0f, 0.0f, 0.0f, 1.0f))
        << "the inner colour closes back to the outer";
    // Read sets only the size, so text outside all colour tags keeps TextStyle's default colour,
    // opaque white.
    EXPECT_EQ(runs[7].style.color, Vec4(1.0f));
}

// Out-of-range sizes are clamped: 40 - 50 would be -10 and gives 0, and 1e30 gives 1000. Words,
// nan and inf leave the 40 as it was. A four-digit colour doubles each digit, so the final 8 of
// #0F08 is alpha 0x88. Script counts levels, up for sup and down for sub.
TEST(MarkupReader, ValuesOfSizeAlphaMarkAndScripts) {
    struct Case {
        const char* markup;
        float size;
        float alpha;
        float markAlpha;
        int script;
    } cases[] = {
        {"<size=20>x", 20.0f, 1.0f, 0.0f, 0},
        {"<size=150%>x", 60.0f, 1.0f, 0.0f, 0},
        {"<size=+8>x", 48.0f, 1.0f, 0.0f, 0},
        {"<size=-50>x", 0.0f, 1.0f, 0.0f, 0},
        {"<size=0.5em>x", 20.0f, 1.0f, 0.0f, 0},
        {"<size=huge>x", 40.0f, 1.0f, 0.0f, 0},
        {"<size=nan>x", 40.0f, 1.0f, 0.0f, 0},
        {"<size=inf>x", 40.0f, 1.0f, 0.0f, 0},
        {"<size=1e30>x", 1000.0f, 1.0f, 0.0f, 0},
        {"<size=+nan>x", 40.0f, 1.0f, 0.0f, 0},
        {"<alpha=#80>x", 40.0f, 128.0f / 255.0f, 0.0f, 0},
        {"<mark=#FFFF0040>x", 40.0f, 1.0f, 64.0f / 255.0f, 0},
        {"<sub>x", 40.0f, 1.0f, 0.0f, -1},
        {"<sup><sup>x", 40.0f, 1.0f, 0.0f, 2},
        {"<color=\"#0F08\">x", 40.0f, 0x88 / 255.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        const auto runs = Read(c.markup);
        ASSERT_EQ(runs.size(), 1u) << c.markup;
        EXPECT_FLOAT_EQ(runs[0].style.size, c.size) << c.markup;
        EXPECT_FLOAT_EQ(runs[0].style.color.w, c.alpha) << c.markup;
        EXPECT_FLOAT_EQ(runs[0].style.mark.w, c.markAlpha) << c.markup;
        EXPECT_EQ(runs[0].style.script, c.script) << c.markup;
    }
}

TEST(MarkupReader, TheDrawnTextIsTheTextTheLabelMeasures) {
    // Whatever the markup, the runs joined are the label's visible text (line breaks included).
    for (const char* text : {"1 < 2 > 0", "<b>bold</b> and <notatag>", "a<br>b<br/>c\nd", "<color=>x</color>",
                             "</b></b>closed more than opened", "<size=50%>small</size><", "<>", "<b"}) {
        // If the reader dropped or kept a different tag than StripMarkup, the label would be
        // measured for one text and drawn with another.
        EXPECT_EQ(Joined(Read(text)), Orrery::Engine::RichTextMarkup::StripMarkup(text)) << text;
    }
    // With rich off, tags are ordinary characters and come through unchanged.
    EXPECT_EQ(Joined(Read("<b>as written</b>", false)), "<b>as written</b>");
    const auto runs = Read("</b></i>x");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].style.bold) << "unmatched closing tags change nothing";
}

TEST(MarkupReader, NestingDeeperThanTheStacksStillClosesInOrder) {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "<color=#00FF00>";
    text += "deep";
    for (int i = 0; i < 12; ++i)
        text += "</color>";
    text += "out";
    const auto runs = Read(text);
    // All twelve closing tags have to be matched, including those for levels beyond the stacks,
    // before "out" gets the base colour again.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].style.color, Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(runs[1].style.color, Vec4(1.0f)) << "back to the label's colour";
}

}  // namespace
