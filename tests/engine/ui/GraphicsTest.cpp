/*
 * Checks the UI's visible components by building small trees of nodes under a root canvas in a
 * headless app, setting values and comparing the resulting rectangles, sizes, anchors and events
 * with numbers worked out by hand. The shared fixture makes the canvas and adds a component on a
 * node of a given size; derived fixtures put a slider with its parts on it or swap the text
 * measurer. Results that depend on input or screen insets need a frame to run after the platform
 * is changed, while setters are read back straight away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/RecordingReadContext.h"
#include "common/UiFixture.h"
#include "engine/anim/AnimatableProperties.h"
#include "engine/core/FieldTraits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"

using namespace Orrery::Engine;

namespace {

class GraphicsTest : public Orrery::Testing::UiFixture {
  protected:
    GraphicsTest() { canvas = &RootCanvas(); }
    // The devices go to the base fixture first, because the canvas can only be made once the base
    // exists.
    explicit GraphicsTest(Orrery::Headless::HeadlessDevices devices) : UiFixture(std::move(devices)) {
        canvas = &RootCanvas();
    }

    // Without a parent the node hangs directly under the canvas. The size is a size delta, so it
    // equals the node's real size only while its anchors coincide; with stretched anchors it is
    // added to the parent's span.
    template <class T>
    T& Add(std::string name, Vec2 size, Transform* parent = nullptr) {
        RectTransform& rect = Node(std::move(name), parent ? parent : &canvas->GetRectTransform());
        rect.SetSizeDelta(size);
        return rect.Owner().AddComponent<T>();
    }

    Canvas* canvas = nullptr;
};

TEST_F(GraphicsTest, FillAmountIsClampedAndShapesTheVisiblePart) {
    Image& image = Add<Image>("Bar", {200, 20});
    const struct {
        // NaN needs its own row: comparisons with it are false, so a clamp made of comparisons
        // alone would let it through. It must be stored as 0.
        float set, stored;
    } amounts[] = {
        {-0.5f, 0.0f}, {0.3f, 0.3f}, {1.7f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& a : amounts) {
        image.SetFillAmount(a.set);
        EXPECT_FLOAT_EQ(image.FillAmount(), a.stored) << a.set;
    }

    image.SetFillAmount(0.25f);
    // In the node's own space with the pivot in the middle, 200 × 20 runs from (-100, -10) to
    // (100, 10).
    const Rect whole{-100, -10, 200, 20};
    EXPECT_EQ(image.VisibleRect(), whole) << "a simple image shows all of itself";
    image.SetImageType(ImageType::Filled);
    // A quarter of 200 is 50, measured from the left edge at -100.
    EXPECT_EQ(image.VisibleRect(), (Rect{-100, -10, 50, 20})) << "from the left";
    image.SetFillOrigin(1);
    // Origin 1 measures from the far edge, so the strip starts at 100 - 50 = 50.
    EXPECT_EQ(image.VisibleRect(), (Rect{50, -10, 50, 20})) << "from the right";
    image.SetFillMethod(FillMethod::Vertical);
    // The origin is still 1, which means the top for a vertical fill: a quarter of 20 is 5, so y
    // runs from 5 to 10.
    EXPECT_EQ(image.VisibleRect(), (Rect{-100, 5, 200, 5})) << "from the top";
    image.SetFillMethod(FillMethod::Radial360);
    EXPECT_EQ(image.VisibleRect(), whole) << "a radial fill shows a sector of the whole";

    // Content is clamped the same way.
    Orrery::Testing::RecordingReadContext ctx;
    // Reading content must end in the same state as the setters: the amount 3 is stored as 1 and
    // no error is recorded, so out-of-range content is corrected silently.
    Detail::ReadFields(
        Image::StaticType(), &image,
        nlohmann::json::parse(R"({"imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 3})"),
        ctx);
    EXPECT_TRUE(ctx.Errors().empty());
    EXPECT_EQ(image.GetImageType(), ImageType::Filled);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
}

TEST_F(GraphicsTest, BleedingImagesReachTheScreensEdgesFromTheSafeAreasEdges) {
    // 1080 × 1920 pixels with 100 above and 60 below kept by the device; the canvas matches the width,
    // one unit a pixel, so the safe area is (0, 60) to (1080, 1820).
    platform.SetInsets({.left = 0, .top = 100, .right = 0, .bottom = 60});
    Frames(1);
    const auto image = [this](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                              Vec2 size) -> Image& {
        Image& i = Add<Image>(name, size);
        Place(i.GetRectTransform(), anchorMin, anchorMax, pivot, Vec2(0.0f), size);
        return i;
    };
    // The drawn rectangle is in the node's local space. Its two corners are taken to world space,
    // which on this canvas is screen pixels, so it can be compared with the screen's edges.
    const auto drawn = [](const Image& i) {
        const RectTransform& node = i.GetRectTransform();
        const Rect r = i.DrawnRect();
        const Vec3 lo = node.TransformPoint(Vec3(r.Min(), 0.0f)),
                   hi = node.TransformPoint(Vec3(r.Max(), 0.0f));
        return Rect::MinMax(Vec2(lo), Vec2(hi));
    };
    // Only sides lying on the safe area's edge are extended. TopBand covers y 1620 to 1820 and
    // grows by the 100 above to a height of 300. Inner is centred at (60 + 1820) / 2 = 940,
    // touches no edge and stays at 840 to 1040 although it bleeds.
    const struct {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, size;
        bool bleed;
        Rect world;
    } cases[] = {
        {"Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, true, {0, 0, 1080, 1920}},
        {"TopBand", {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, true, {0, 1620, 1080, 300}},
        {"Inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, true, {440, 840, 200, 200}},
        {"NotBleeding", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, false, {0, 60, 1080, 1760}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image& i = image(c.name, c.anchorMin, c.anchorMax, c.pivot, c.size);
        i.SetBleed(c.bleed);
        const Rect world = drawn(i);
        EXPECT_NEAR(world.x, c.world.x, 0.01f);
        EXPECT_NEAR(world.y, c.world.y, 0.01f);
        EXPECT_NEAR(world.width, c.world.width, 0.01f);
        EXPECT_NEAR(world.height, c.world.height, 0.01f);
        // Hits keep to the node's rectangle, inside the safe area.
        EXPECT_GE(i.GetRectTransform().WorldRect().y, 60.0f - 0.01f);
    }
}

TEST_F(GraphicsTest, GraphicsListInDrawOrder) {
    Image& back = Add<Image>("Back", {10, 10});
    Image& front = Add<Image>("Front", {10, 10});
    // Made after Front but expected before it: a parent is followed by its children before its
    // next sibling, whatever the order of creation.
    Image& child = Add<Image>("Child", {10, 10}, &back.GetTransform());
    Canvas& top = RootCanvas("Top");
    // The higher sorting order puts this canvas's graphics after those of the fixture's canvas.
    top.SetSortingOrder(1);
    Image& onTop = Add<Image>("OnTop", {10, 10}, &top.GetTransform());
    Image& hidden = Add<Image>("Hidden", {10, 10});
    // An inactive object must be left out of the list altogether.
    hidden.Owner().SetActive(false);
    std::vector<Graphic*> order;
    GetScene().System<UISystem>().GraphicsInDrawOrder(order);
    EXPECT_EQ(order, (std::vector<Graphic*>{&back, &child, &front, &onTop}));
}

TEST_F(GraphicsTest, EffectiveAlphaMultipliesColourAndGroups) {
    Image& image = Add<Image>("Faded", {10, 10});
    image.SetColor(Color{1, 1, 1, 0.5f});
    // The group sits on the canvas, an ancestor of the image, so its alpha reaches the image by
    // inheritance: 0.5 × 0.5 = 0.25.
    canvas->Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.25f);
}

// A slider of 400 × 40 in the middle of the canvas, with a range of 0 to 10 and every reported
// change recorded in order.
class SliderTest : public GraphicsTest {
  protected:
    SliderTest() {
        slider = &Add<Slider>("Slider", {400, 40});
        RectTransform& area = Node("Fill Area", &slider->GetTransform());
        // The area stretches over the whole slider, so anchors inside it are fractions of the
        // slider's own size.
        area.SetAnchors(Vec2(0.0f), Vec2(1.0f));
        area.SetSizeDelta(Vec2(0.0f));
        fill = &Node("Fill", &area);
        // With no size of its own the fill is exactly as large as its anchors span, which lets the
        // slider show the value by moving anchors alone.
        fill->SetSizeDelta(Vec2(0.0f));
        handle = &Node("Handle", &area);
        handle->SetSizeDelta(Vec2(20.0f, 0.0f));
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetMaxValue(10.0f);
        // Subscribed after the range is set, so the list holds only what a test itself causes.
        slider->OnValueChanged() += [this](float v) { changes.push_back(v); };
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueIsClampedRoundedAndReported) {
    const struct {
        // 12 appears twice on purpose: the second time the clamped value is already 10, so nothing
        // changes and nothing may be reported.
        float set, stored;
    } values[] = {{4.0f, 4.0f}, {12.0f, 10.0f}, {12.0f, 10.0f}, {-3.0f, 0.0f}, {2.5f, 2.5f}};
    for (const auto& v : values) {
        slider->SetValue(v.set);
        EXPECT_FLOAT_EQ(slider->Value(), v.stored) << v.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{4.0f, 10.0f, 0.0f, 2.5f})) << "only real changes are reported";

    // Turning rounding on applies it to the value already held: 2.5 becomes 3 at once and is
    // reported as a fifth change. The half goes up, not to the nearest even number.
    slider->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f) << "rounded to the nearest whole number";
    // The silent setter skips the event but not the rounding: 7.6 is stored as 8.
    slider->SetValueWithoutNotify(7.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 8.0f);
    EXPECT_EQ(changes.size(), 5u) << "the change to 3 is reported, the silent one is not";
    // NaN ends at the lower end of the range instead of being stored.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);

    // A range authored the wrong way round still clamps between its ends.
    slider->SetWholeNumbers(false);
    // The ends are now 10 and 0, so the clamp must order them first; 20 then stops at 10, the
    // larger one.
    slider->SetMinValue(10.0f);
    slider->SetMaxValue(0.0f);
    slider->SetValue(20.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    // 2.5 of 10 is a fraction of 0.25, and a quarter of the 400 units gives the fill a width of
    // 100.
    slider->SetValue(2.5f);
    EXPECT_EQ(fill->AnchorMin(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(fill->AnchorMax(), Vec2(0.25f, 1.0f));
    EXPECT_FLOAT_EQ(fill->WorldRect().width, 100.0f);
    EXPECT_EQ(handle->AnchorMin(), Vec2(0.25f, 0.0f));
    EXPECT_EQ(handle->AnchorMax(), Vec2(0.25f, 1.0f));
    // The canvas centre is at 540 and the slider's left edge 200 to its left; a quarter of the
    // track further is 440.
    EXPECT_NEAR(handle->Position().x, 540.0f - 200.0f + 100.0f, 1e-3f);

    // The parts are laid out again without a new value. Measured down from the top, the fill spans
    // 1 - 0.25 = 0.75 up to 1, and the handle sits at 0.75.
    slider->SetDirection(SliderDirection::TopToBottom);
    EXPECT_EQ(fill->AnchorMin(), Vec2(0.0f, 0.75f));
    EXPECT_EQ(fill->AnchorMax(), Vec2(1.0f, 1.0f));
    EXPECT_EQ(handle->AnchorMin(), Vec2(0.0f, 0.75f));

    // A fill image of the filled type shows the value through its fill amount.
    Image& image = fill->Owner().AddComponent<Image>();
    image.SetImageType(ImageType::Filled);
    // The anchors now stay at the full area and the image's fill amount carries the fraction 6 /
    // 10; doing both would shrink the fill twice.
    slider->SetValue(6.0f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.6f);
    EXPECT_EQ(fill->AnchorMax(), Vec2(1.0f, 1.0f));
}

TEST_F(SliderTest, PressingAndDraggingAlongTheTrackSetTheValue) {
    // The slider spans x 340..740 on screen; a graphic makes it hittable.
    slider->Owner().AddComponent<Image>();
    // (440 - 340) / 400 is 0.25, so the press alone sets 2.5 without any movement. Each pointer
    // event is followed by a frame, in which the UI handles it.
    platform.PointerDown({440, 960});
    Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    // (640 - 340) / 400 gives 7.5; the 5 pixels upwards do not count on a horizontal track.
    platform.PointerMove({640, 965});
    Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
    // The drag goes on outside the slider, and past its right end at 740 the value stops at the
    // maximum.
    platform.PointerMove({900, 965});
    Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    platform.PointerUp();
    Frames(1);

    // The same press would give 2.5 if it were handled, so a value still at 10 shows that it was
    // ignored.
    slider->SetInteractable(false);
    platform.PointerDown({440, 960});
    Frames(1);
    platform.PointerUp();
    Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
}

// Only known, complete tags disappear, and a line break tag becomes a newline. Unknown tags, a
// colour without a value, an unclosed tag and plain comparison signs stay as typed.
TEST(RichTextMarkup, TagsAreRemovedAndOtherTextKept) {
    const struct {
        const char* text;
        const char* visible;
    } cases[] = {
        {"<b>Score</b> 12", "Score 12"},
        {"<color=#ff0000>red</color> and <size=40>big</size>", "red and big"},
        {"line<br>break", "line\nbreak"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<color=>empty value", "<color=>empty value"},
        {"open <b", "open <b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichTextMarkup::StripMarkup(c.text), c.visible) << c.text;
}

// Its factors differ from the default measurer's 0.55 and 1.2, so a result shows which of the two
// was asked.
class FixedWidthMeasurer final : public ITextMeasurer {
  public:
    // Counts bytes, not characters, so it suits ASCII text only.
    float LineWidth(std::string_view line, const Font*, float size) const override {
        return static_cast<float>(line.size()) * size;
    }
    float LineHeight(const Font*, float size) const override { return 2.0f * size; }
};

TEST_F(GraphicsTest, LabelsMeasureTheirVisibleText) {
    RichTextLabel& label = Add<RichTextLabel>("Label", {200, 100});
    label.SetFontSize(20.0f);
    label.SetText("<b>Hello</b>");
    EXPECT_EQ(label.VisibleText(), "Hello");
    // The default measurer takes 0.55 of the font size per character and 1.2 per line: five
    // visible letters are 55 wide and 24 high. Counting the tags would give 12 characters.
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 0.55f * 20.0f * 5.0f);
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 1.2f * 20.0f);

    label.SetText("ab\nПривет");  // six characters in twelve bytes
    // The widest line decides the width, here the second with 66; the two lines together are 48
    // high.
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 0.55f * 20.0f * 6.0f);
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 2.0f * 1.2f * 20.0f);
    // An empty text has no height either, not that of one empty line.
    label.SetText("");
    EXPECT_EQ(label.PreferredSize(), Vec2(0.0f));

    label.SetText("<i>x</i>");
    // With markup off the tags are visible text, so the same string now counts 8 characters.
    label.SetRichText(false);
    EXPECT_EQ(label.VisibleText(), "<i>x</i>");

    EXPECT_FLOAT_EQ(label.PreferredWidth(), 0.55f * 20.0f * 8.0f);
}

// A clock on a HUD rewrites its label ten times a second; once the label has held its longest text,
// a new plain text of that length costs no allocation.
TEST_F(GraphicsTest, ALabelRewrittenWithTextsOfOneLengthAllocatesNothing) {
    RichTextLabel& label = Add<RichTextLabel>("Label", {400, 100});
    const auto line = [](int tenths) {
        char text[64];
        std::snprintf(text, sizeof text, "\u2605\u2605\u2606 %d.%d / 18 s", tenths / 10, tenths % 10);
        return std::string(text);
    };
    // The texts are built before counting starts, so that their own allocations stay out of the
    // result.
    std::vector<std::string> lines;
    // 10.0 to 13.9 seconds: the whole part keeps two digits, so all the texts have the same
    // length.
    for (int tenths = 100; tenths < 140; ++tenths)
        lines.push_back(line(tenths));
    // The first text lets the label grow its storage before the count begins.
    label.SetText(lines.front());
    Orrery::Testing::AllocationCounter::Start();
    for (const std::string& text : lines)
        label.SetText(text);
    // The count is stopped before the visible text is compared, so the checks add nothing to it.
    EXPECT_EQ(Orrery::Testing::AllocationCounter::Stop(), 0u);
    EXPECT_EQ(label.VisibleText(), lines.back());
}

/// The headless backend with another text measurer, as a backend that draws text brings its own.
class GraphicsMeasurerTest : public GraphicsTest {
  protected:
    GraphicsMeasurerTest() : GraphicsTest(WithFixedWidthMeasurer()) {}
    // Static because it runs to supply the base constructor's argument, before this object's own
    // part exists.
    static Orrery::Headless::HeadlessDevices WithFixedWidthMeasurer() {
        Orrery::Headless::HeadlessDevices devices = Orrery::Headless::MakeDevices();
        devices.devices.text = std::make_unique<FixedWidthMeasurer>();
        return devices;
    }
};

TEST_F(GraphicsMeasurerTest, LabelsMeasureWithTheMeasurerOfTheAppsDevices) {
    RichTextLabel& label = Add<RichTextLabel>("Label", {200, 100});
    label.SetFontSize(20.0f);
    label.SetText("<i>x</i>");
    label.SetRichText(false);
    // Eight characters at 20 each are 160; the default measurer would give 88.
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 8.0f * 20.0f);
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 2.0f * 20.0f);
}

TEST_F(GraphicsTest, AlignmentPlacesTheTextBlock) {
    RichTextLabel& label = Add<RichTextLabel>("Label", {200, 100});
    label.SetFontSize(10.0f);
    label.SetText("ab");  // 11 × 12
    // The origin is the text block's lower left corner in a rectangle from (-100, -50) to (100,
    // 50). At the top y is 50 - 12 = 38, at the right x is 100 - 11 = 89, and centred it is minus
    // half the block.
    const struct {
        TextAlignment alignment;
        Vec2 origin;
    } cases[] = {{TextAlignment::TopLeft, {-100, 38}},
                 {TextAlignment::Center, {-5.5f, -6}},
                 {TextAlignment::BottomRight, {89, -50}},
                 {TextAlignment::Top, {-5.5f, 38}}};
    for (const auto& c : cases) {
        label.SetAlignment(c.alignment);
        EXPECT_NEAR(label.TextOrigin().x, c.origin.x, 1e-4f) << EnumName(c.alignment);
        EXPECT_NEAR(label.TextOrigin().y, c.origin.y, 1e-4f) << EnumName(c.alignment);
    }
}

TEST(FontAsset, ContentWithABadSizeIsReportedAtTheField) {
    Font font;
    // The error message names the font by this path.
    font.SetPath("Fonts/Main.json");
    Orrery::Testing::RecordingReadContext ctx;
    Detail::ReadFields(Font::StaticType(), &font,
                       nlohmann::json::parse(R"({"file": "Fonts/DejaVuSans.ttf", "size": 0})"), ctx);
    // Fatal, because the next line indexes the first error.
    ASSERT_EQ(ctx.Errors().size(), 1u);
    EXPECT_EQ(ctx.Errors()[0], "/size: font Fonts/Main.json: size 0 is not positive");
    EXPECT_EQ(font.File(), "Fonts/DejaVuSans.ttf");
    // The bad size is dropped and the default of 48 stays, while the valid file field beside it is
    // still read.
    EXPECT_EQ(font.Size(), 48);
}

TEST_F(GraphicsTest, UiValuesAreAnimatable) {
    Image& image = Add<Image>("Panel", {100, 100});
    CanvasGroup& group = image.Owner().AddComponent<CanvasGroup>();
    const ChannelTarget alpha = AnimatableProperties::Resolve("CanvasGroup.alpha");
    // Find looks up the component on the object; the result is dereferenced unchecked, which
    // relies on the group added above. A single number travels in the first lane.
    alpha.property->Write(*alpha.property->Find(image.Owner()), Vec4(0.4f, 0, 0, 0));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.4f);

    const ChannelTarget y = AnimatableProperties::Resolve("RectTransform.anchoredPosition.y");
    EXPECT_EQ(y.lane, 1);
    Component& rect = *y.property->Find(image.Owner());
    // The write takes the whole vector, so x is set to 0 along with y; the lane only tells which
    // part the channel animates.
    y.property->Write(rect, Vec4(0, 25, 0, 0));
    EXPECT_EQ(image.GetRectTransform().AnchoredPosition(), Vec2(0, 25));
    EXPECT_NEAR(image.GetTransform().Position().y, 960.0f + 25.0f, 1e-3f);

    const ChannelTarget colour = AnimatableProperties::Resolve("Image.color.a");
    // Colour lanes run r, g, b, a from 0, which makes alpha 3.
    EXPECT_EQ(colour.lane, 3);
    EXPECT_NE(AnimatableProperties::Find("Image.fillAmount"), nullptr);
    EXPECT_NE(AnimatableProperties::Find("RichTextLabel.color"), nullptr);
}

}  // namespace
