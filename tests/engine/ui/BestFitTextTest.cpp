// Best-fit labels with the headless measurer (0.55 × size a character, lines 1.2 × size apart): the
// largest size that fits, wrapping at spaces, an ellipsis as the last resort, and a refit when the text
// changes.

#include "engine/ui/BestFitText.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/UiFixture.h"
#include "engine/core/Errors.h"
#include "engine/ui/RichTextLabel.h"

using namespace Orrery::Engine;

namespace {

struct FitCase {
    const char* name;
    const char* text;
    Vec2 box;
    float minSize, maxSize;
    bool wrap;
    float size;         // chosen
    const char* shown;  // what the label then holds
};

// GoogleTest finds this overload by argument lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class BestFitTextTest : public Orrery::Testing::UiFixture, public ::testing::WithParamInterface<FitCase> {
  protected:
    // Builds a centred label of the given box size and hands the fitter back through `fit`. No
    // frame has run yet when it returns, so the caller can still set the sizes and wrapping before
    // the first fit.
    RichTextLabel& Label(Vec2 box, const char* text, BestFitText*& fit) {
        RectTransform& rect = Node("Label");
        Place(rect, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), box);
        RichTextLabel& label = rect.Owner().AddComponent<RichTextLabel>();
        label.SetText(text);
        fit = &rect.Owner().AddComponent<BestFitText>();
        return label;
    }
};

TEST_P(BestFitTextTest, TheLargestSizeThatFitsThenWrappingThenAnEllipsis) {
    const FitCase& c = GetParam();
    BestFitText* fit = nullptr;
    RichTextLabel& label = Label(c.box, c.text, fit);
    fit->minSize = c.minSize;
    fit->maxSize = c.maxSize;
    fit->wrap = c.wrap;
    Frames(1);
    EXPECT_FLOAT_EQ(label.FontSize(), c.size);
    EXPECT_EQ(label.Text(), c.shown);
    // The label may now hold line breaks or an ellipsis, but the fitter keeps the text as it was
    // given, which is what a later fit has to start from.
    EXPECT_EQ(fit->SourceText(), c.text);
    const Vec2 used = label.PreferredSize();
    EXPECT_LE(used.x, c.box.x);
    EXPECT_LE(used.y, c.box.y);
}

// Worked sizes: "Level complete" has 14 characters, so one line is 7.7 × size wide; 300 / 7.7 =
// 38.96 gives 38, as sizes are whole. Wrapped at 60, "complete" is 8 × 0.55 × 60 = 264 wide and
// two lines are 144 high, within 300 × 200. At 20, a 30-pixel box has room for one 24-pixel line,
// and "Уровень…" takes 88 of its 100 pixels. Markup tags add no width.
INSTANTIATE_TEST_SUITE_P(
    Cases, BestFitTextTest,
    ::testing::Values(
        FitCase{"FitsAtTheLargest", "Play", {300, 100}, 20, 60, true, 60, "Play"},
        FitCase{"ShrinksOnOneLine", "Level complete", {300, 80}, 20, 60, false, 38, "Level complete"},
        FitCase{"WrapsAtASpace", "Level complete", {300, 200}, 20, 60, true, 60, "Level\ncomplete"},
        FitCase{"KeepsMarkupWhileWrapping",
                "<b>Level</b> <color=#ff0000>complete</color>",
                {300, 200},
                20,
                60,
                true,
                60,
                "<b>Level</b>\n<color=#ff0000>complete</color>"},
        FitCase{"EllipsisWhenNothingElseFits",
                "Уровень пройден полностью",
                {100, 30},
                20,
                20,
                true,
                20,
                "Уровень\u2026"}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return p.param.name; });

class BestFitRefitTest : public Orrery::Testing::UiFixture {};

TEST_F(BestFitRefitTest, ANewTextIsFittedAgainFromItsOwnWords) {
    RectTransform& rect = Node("Label");
    Place(rect, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(300.0f, 200.0f));
    RichTextLabel& label = rect.Owner().AddComponent<RichTextLabel>();
    label.SetText("Level complete");
    BestFitText& fit = rect.Owner().AddComponent<BestFitText>();
    fit.maxSize = 60.0f;
    Frames(1);
    ASSERT_EQ(label.Text(), "Level\ncomplete");
    // The label held the wrapped text, so the fitter has to tell this new text from its own output
    // and take it as the new source.
    label.SetText("Go");  // as a translation would
    Frames(1);
    EXPECT_EQ(label.Text(), "Go");
    EXPECT_EQ(fit.SourceText(), "Go");
    EXPECT_FLOAT_EQ(label.FontSize(), 60.0f);
}

TEST_F(BestFitRefitTest, TheTextScaleMultipliesBothSizesOfSmallTextAndRefits) {
    RectTransform& rect = Node("Label");
    // The height is the tight side: 67 / 1.2 = 55.8, so 55 is the largest whole size for a single
    // line.
    Place(rect, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(300.0f, 67.0f));
    RichTextLabel& label = rect.Owner().AddComponent<RichTextLabel>();
    label.SetText("Go");
    BestFitText& fit = rect.Owner().AddComponent<BestFitText>();
    fit.minSize = 10.0f;
    fit.maxSize = 40.0f;
    Frames(1);
    ASSERT_FLOAT_EQ(label.FontSize(), 40.0f);
    // Larger with room for it; the largest size the box holds where it has none (67 / 1.2 high);
    // the smallest size, scaled, with the ellipsis when even that does not fit.
    BestFitText::SetTextScale(1.2f);
    Frames(1);
    EXPECT_FLOAT_EQ(label.FontSize(), 48.0f) << "40 × 1.2, refitted without any other change";
    fit.maxSize = 100.0f;
    label.SetText("Go!");
    Frames(1);
    // The scaled maximum is 120, but a line at 56 would be 67.2 high, just over the box.
    EXPECT_FLOAT_EQ(label.FontSize(), 55.0f);
    fit.minSize = 100.0f;
    label.SetText("Level complete");
    Frames(1);
    // The smallest size is 100 × 1.2 = 120, whose line is 144 high. The fitter does not go below
    // it to fit the box; it shortens the text instead.
    EXPECT_FLOAT_EQ(label.FontSize(), 120.0f);
    EXPECT_NE(label.Text().find("\u2026"), std::string::npos);
    // Limited to small text, the scale leaves a label whose smallest size is at the limit as it was.
    fit.minSize = 10.0f;
    label.SetText("Go");
    BestFitText::SetTextScale(1.2f, 10.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(label.FontSize(), 55.0f) << "67 / 1.2 high, unscaled";
    fit.maxSize = 40.0f;
    // The limit is compared with the authored smallest size, and strictly: 10 is under 10.5, so
    // the maximum becomes 40 × 1.2 = 48.
    BestFitText::SetTextScale(1.2f, 10.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(label.FontSize(), 48.0f) << "under the limit: scaled";
    fit.maxSize = 100.0f;
    BestFitText::SetTextScale(1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(label.FontSize(), 55.0f) << "back to the authored sizes";
    // Zero and NaN are both refused with an exception, and the scale of 1 set just before must
    // survive both calls.
    EXPECT_THROW(BestFitText::SetTextScale(0.0f), EngineError);
    EXPECT_THROW(BestFitText::SetTextScale(std::nanf("")), EngineError);
    EXPECT_FLOAT_EQ(BestFitText::TextScale(), 1.0f) << "a refused scale changes nothing";
}

}  // namespace
