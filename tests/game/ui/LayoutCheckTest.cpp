// The layout check that every panel test relies on finds each kind of fault a player would see on a
// phone, and passes a card that has none: a small card with a title and two buttons under a shade, on a
// 390 × 844 phone at three device pixels per CSS pixel with its notch.

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "common/LayoutCheck.h"
#include "common/UiFixture.h"
#include "engine/ui/BestFitText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Engine;

const PhoneShape& Phone() {
    return PhoneShapes()[1];  // 390 × 844 @3
}

struct Card {
    RectTransform* panel;
    RectTransform* card;
    RectTransform* title;
    RectTransform* resume;
    RectTransform* restart;
};

// `make` is a plain function pointer, so a fault's lambda can capture nothing and works only on
// the card it is given.
struct Fault {
    const char* name;
    void (*make)(Card&);
    const char* message;
};

// GoogleTest finds this function through the namespace of Fault and prints the name instead of the
// bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

// TEST_F and TEST_P both use this fixture. GetParam is valid only in the second, so the
// constructor must not call it.
class LayoutCheckTest : public UiFixture, public ::testing::WithParamInterface<Fault> {
  protected:
    LayoutCheckTest() {
        Phone().ApplyTo(platform);
        Frames(1);
        Canvas& canvas = RootCanvas();  // width matched: 1080 units across the phone
        Card& c = card;
        c.panel = &Node("Panel", &canvas.GetTransform());
        Place(*c.panel, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        // The shade is made before the card, so it is drawn beneath it. It is also the panel's
        // child 0, which the fault ShadeDrawnOverTheCard relies on.
        RectTransform& shade = Node("Shade", c.panel);
        Place(shade, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        shade.Owner().AddComponent<Image>().SetColor(Color{0.0f, 0.0f, 0.0f, 0.5f});
        c.card = &Node("Card", c.panel);
        Place(*c.card, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(800.0f));
        c.card->Owner().AddComponent<Image>();
        c.title = &Label("Title", "Paused", *c.card);
        Place(*c.title, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(0.0f, -100.0f),
              Vec2(700.0f, 120.0f));
        // Measured from the card's centre, Resume covers -25 to 125 and Restart -225 to -75, which
        // leaves 50 units between them. The title's lower edge is at 400 - 100 - 60 = 240, well
        // above both.
        c.resume = &TextButton("Resume", Vec2(0.0f, 50.0f));
        c.restart = &TextButton("Restart", Vec2(0.0f, -150.0f));
        Frames(1);
    }

    RectTransform& Label(const char* name, const char* text, RectTransform& parent) {
        RectTransform& node = Node(name, &parent);
        auto& label = node.Owner().AddComponent<RichTextLabel>();
        label.SetText(text);
        // 60 units are about 21.7 CSS pixels here, above the 14 that the check asks for.
        label.SetFontSize(60.0f);
        return node;
    }

    // The button is added to card.card, so the card has to exist before this is called.
    RectTransform& TextButton(const char* text, Vec2 at) {
        RectTransform& node = Node(std::string("Button") + text, card.card);
        Place(node, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), at, Vec2(600.0f, 150.0f));
        node.Owner().AddComponent<Image>();
        node.Owner().AddComponent<Button>();
        RectTransform& caption = Label("Label", text, node);
        Place(caption, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        return node;
    }

    Card card{};
};

TEST_F(LayoutCheckTest, ACardWithoutFaultsPasses) {
    // A badge with a caption on it is no overlap either, nor is a caption's drop shadow.
    RectTransform& badge = Node("Badge", card.card);
    // The badge covers 20 to 100 units above the card's lower edge, clear of Restart, which ends
    // at 175. The shadow has the caption's text, moved 4 units right and 4 down, and both still
    // fit inside the badge.
    Place(badge, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0.0f, 60.0f), Vec2(300.0f, 80.0f));
    badge.Owner().AddComponent<Image>();
    RectTransform& shadow = Label("Shadow", "3/3", *card.card);
    Place(shadow, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(4.0f, 56.0f), Vec2(280.0f, 72.0f));
    RectTransform& caption = Label("Caption", "3/3", *card.card);
    Place(caption, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0.0f, 60.0f), Vec2(280.0f, 72.0f));
    Frames(1);
    ExpectLaidOut(card.panel->Owner(), Phone());
}

TEST_P(LayoutCheckTest, FindsTheFaultOnce) {
    GetParam().make(card);
    Frames(2);
    ::testing::TestPartResultArray found;
    {
        // The real reporter comes back when this block ends, so the assertions after it count for
        // the test again.
        const ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &found);
        ExpectLaidOut(card.panel->Owner(), Phone());
    }
    // Asking for result 0 of an empty list would abort the whole run, so a wrong count has to end
    // the test here.
    ASSERT_EQ(found.size(), 1) << "one fault, one failure";
    EXPECT_THAT(found.GetTestPartResult(0).message(), ::testing::HasSubstr(GetParam().message));
}

// The widened title is 900 units on a card of 800, so 50 stick out on each side. The moved Restart
// button covers -125 to 25 and shares 50 units with Resume. Text of 30 units is about 10.8 CSS
// pixels, and a button of 100 units is about 36 tall instead of 54. The names also become part of
// the test names, so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, LayoutCheckTest,
    ::testing::Values(
        Fault{"CardUnderTheNotch",
              [](Card& c) {
                  // the card's top 100 units above the safe area (the canvas is 2337 units tall)
                  c.card->SetAnchoredPosition(Vec2(0.0f, 2337.0f / 2.0f - 300.0f));
              },
              "leaves the safe area"},
        Fault{"TitleWiderThanTheCard", [](Card& c) { c.title->SetSizeDelta(Vec2(900.0f, 120.0f)); },
              "sticks out of"},
        Fault{"ButtonsOverlap", [](Card& c) { c.restart->SetAnchoredPosition(Vec2(0.0f, -50.0f)); },
              "overlap"},
        Fault{"ShadeDrawnOverTheCard", [](Card& c) { c.panel->GetChild(0).SetAsLastSibling(); }, "overlap"},
        Fault{"SmallText",
              [](Card& c) { c.title->Owner().GetComponent<RichTextLabel>()->SetFontSize(30.0f); },
              "CSS px, under 14"},
        Fault{"ShortButton", [](Card& c) { c.resume->SetSizeDelta(Vec2(600.0f, 100.0f)); }, "CSS px tall"},
        Fault{"TextPastItsBox",
              [](Card& c) {
                  // This label has no BestFitText, so the text keeps its size of 60 and runs past
                  // the title's box.
                  c.title->Owner().GetComponent<RichTextLabel>()->SetText("Paused for a very long while");
              },
              "in a box of"},
        Fault{"TextCutShort",
              [](Card& c) {
                  auto& fit = c.title->Owner().AddComponent<BestFitText>();
                  // With equal limits the fitting cannot shrink the text, so the same words are
                  // cut short instead of running past the box.
                  fit.minSize = 60.0f;
                  fit.maxSize = 60.0f;
                  c.title->Owner().GetComponent<RichTextLabel>()->SetText("Paused for a very long while");
              },
              "is cut short"}),
    [](const ::testing::TestParamInfo<Fault>& p) { return p.param.name; });

}  // namespace
}  // namespace Orrery::Testing
