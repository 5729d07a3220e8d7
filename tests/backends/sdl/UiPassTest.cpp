// The UI pass on the offscreen driver: images, fills, slicing, canvas order and fading, text with real
// metrics and markup colours, batching, and a click that goes from SDL to a button.

#include <stb_image_write.h>

#include <SDL.h>

#include <string>

#include "SdlFixture.h"
#include "backends/headless/HeadlessTextMeasurer.h"
#include "backends/sdl/text/FontLibrary.h"
#include "engine/core/Errors.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonFeedback.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextMetrics.h"

using namespace Orrery::Engine;
using Orrery::Testing::Bytes;
using Orrery::Testing::Near;
using Orrery::Testing::Rgba;

namespace {

// Draws small scenes and canvases through the SDL renderer and judges them by the pixels that come
// back. The fixture supplies a black background and builders that place UI nodes in bottom-left
// pixel coordinates, so a test can work out by hand where to probe. Tests build nodes, draw, then
// read pixels or draw-call counts; after a change they must draw again before probing. Input tests
// instead queue SDL events and run frames, so that presses, releases and hovering pass through the
// real event path. The last tests add scene quads and vary the scene's scale beneath the UI.
constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color Coral{1.0f, 0.4f, 0.3f, 1.0f};

// The builders stack: RootCanvas makes the parent, Box places a node under it, and AddImage puts a
// coloured Image on such a node. Objects belong to the fixture's scene, while sprites are held
// here because an image is only given a pointer to one.
class UiPassTest : public Orrery::Testing::SdlFixture {
  protected:
    UiPassTest() {
        // A black background from a camera that sees nothing.
        Camera& camera = GetScene().CreateObject("Camera").AddComponent<Camera>();
        camera.SetClearFlags(CameraClear::SolidColor);
        camera.SetBackgroundColor(Black);
    }

    /// A root overlay canvas: one canvas unit per pixel, (0, 0) at the screen's bottom left.
    Canvas& RootCanvas(const char* name = "Canvas") {
        RectTransform& rect = NewNode(name, nullptr);
        Canvas& canvas = rect.Owner().AddComponent<Canvas>();
        canvas.RefreshRoot();
        return canvas;
    }
    // The cast holds because the object is created with the RectTransform passed in here. A null
    // `parent` makes a root node.
    RectTransform& NewNode(const char* name, Transform* parent) {
        return static_cast<RectTransform&>(
            GetScene().CreateObject(name, parent, std::make_unique<RectTransform>()).GetTransform());
    }
    /// A node of `size` whose lower-left corner is at `corner` pixels.
    RectTransform& Box(Canvas& canvas, Vec2 corner, Vec2 size) {
        // Both anchors sit on the parent's lower-left corner and the pivot on the node's own, so
        // the anchored position is the corner itself and the size delta is the full size. Corner
        // (100, 100) with size (200, 200) therefore covers 100 to 300 on both axes.
        RectTransform& rect = NewNode("Box", &canvas.GetRectTransform());
        rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        rect.SetPivot(Vec2(0.0f));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(corner);
        return rect;
    }
    Image& AddImage(Canvas& canvas, Vec2 corner, Vec2 size, Color color) {
        Image& image = Box(canvas, corner, size).Owner().AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    /// Pixels in the rectangle whose brightest channel passes `threshold`, and their horizontal extent.
    struct Ink {
        int count = 0;
        // The extents start inverted so that the first bright pixel sets both. With no ink they
        // stay that way, so check `count` before using them.
        int minX = 1 << 30, maxX = -1;
        int red = 0, white = 0;
    };
    // Scans half-open ranges: corner (0, 380) with size (540, 160) reads columns 0 to 539 and rows
    // 380 to 539, counted from the bottom.
    Ink InkIn(Vec2 corner, Vec2 size, int threshold = 128) const {
        Ink ink;
        for (int y = static_cast<int>(corner.y); y < static_cast<int>(corner.y + size.y); ++y)
            for (int x = static_cast<int>(corner.x); x < static_cast<int>(corner.x + size.x); ++x) {
                const Rgba p = Pixel(x, y);
                // A pixel exactly at the threshold counts as ink. Faint antialiased rims fall
                // below it, so the extents can be slightly narrower than the glyphs.
                if (std::max({p.r, p.g, p.b}) < threshold) continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                // Red and white demand clearly separated channels, so a blended edge pixel may add
                // to `count` and to neither colour.
                ink.red += p.r > 200 && p.g < 80 && p.b < 80 ? 1 : 0;
                ink.white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
            }
        return ink;
    }

    Sprite& NewSprite() {
        sprites_.push_back(std::make_unique<Sprite>());
        return *sprites_.back();
    }

    // Held by pointer so that references from NewSprite stay valid when the vector grows.
    std::vector<std::unique_ptr<Sprite>> sprites_;
};

TEST_F(UiPassTest, ImagesDrawInCanvasOrderAndFadeWithTheirGroups) {
    Canvas& below = RootCanvas("Below");
    Canvas& above = RootCanvas("Above");
    above.SetSortingOrder(1);
    // The canvas made last sorts first: its order is lower.
    below.SetSortingOrder(0);
    // The image on the upper canvas is made first, so the order in which images are created would
    // put blue on top. Only the canvases' sorting orders give coral where the two overlap, from
    // 150 to 300.
    AddImage(above, {100, 100}, {200, 200}, Coral);
    AddImage(below, {150, 150}, {200, 200}, {0.0f, 0.0f, 1.0f, 1.0f});
    Draw();
    EXPECT_TRUE(Near(Pixel(120, 120), Bytes(Coral)));
    EXPECT_TRUE(Near(Pixel(200, 200), Bytes(Coral))) << "the higher sorting order draws on top";
    EXPECT_TRUE(Near(Pixel(320, 320), Rgba{0, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(50, 50), Bytes(Black)));

    // The group sits on the upper canvas alone, so the blue image keeps its full strength.
    above.Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Draw();
    EXPECT_TRUE(Near(Pixel(120, 120), Rgba{128, 51, 38, 255})) << "half of the coral over black";
    // Half of coral (255, 102, 76.5) is about (128, 51, 38); half of the blue beneath adds 127.5
    // to the last channel, giving 166.
    EXPECT_TRUE(Near(Pixel(200, 200), Rgba{128, 51, 166, 255})) << "half of the coral over the blue";
}

// One way of filling an image, with one point that must be drawn and one that must stay
// background. Probing both catches an image that is drawn whole as well as one that is not drawn.
struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left, being the side where the sweep starts.
    int origin;
    // The two radial cases from the top differ only in this flag and swap their probes.
    bool clockwise;
    float amount;
    /// Quarter-size probes of a 200 × 200 image at (100, 100): drawn and not.
    Vec2 shown;
    Vec2 hidden;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct, so it must stay in the namespace of FillCase.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

// UiPassTest is already a test fixture, so only the parameter interface is added here.
class FillTest : public UiPassTest, public ::testing::WithParamInterface<FillCase> {};

// The image's centre is (200, 200), and the probes lie 50 pixels from both dividing lines, so
// filtering at a fill's edge cannot reach them. For example, a quarter swept clockwise from the
// top covers only the top-right quadrant, centred on (250, 250).
TEST_P(FillTest, FilledImagesShowTheirPart) {
    const FillCase& c = GetParam();
    Image& image = AddImage(RootCanvas(), {100, 100}, {200, 200}, Coral);
    image.SetImageType(ImageType::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    Draw();
    EXPECT_TRUE(Near(Pixel(c.shown), Bytes(Coral))) << "shown";
    EXPECT_TRUE(Near(Pixel(c.hidden), Bytes(Black))) << "hidden";
}

// Quadrant centres of the image: bottom left (150, 150), top right (250, 250), and so on.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"LeftHalf", FillMethod::Horizontal, 0, true, 0.5f, {150, 250}, {250, 150}},
        FillCase{"RightHalf", FillMethod::Horizontal, 1, true, 0.5f, {250, 150}, {150, 250}},
        FillCase{"BottomHalf", FillMethod::Vertical, 0, true, 0.5f, {250, 150}, {150, 250}},
        FillCase{"TopHalf", FillMethod::Vertical, 1, true, 0.5f, {150, 250}, {250, 150}},
        FillCase{"TopClockwise", FillMethod::Radial360, 2, true, 0.25f, {250, 250}, {150, 250}},
        FillCase{"TopAnticlockwise", FillMethod::Radial360, 2, false, 0.25f, {150, 250}, {250, 250}},
        FillCase{"BottomClockwise", FillMethod::Radial360, 0, true, 0.25f, {150, 150}, {250, 150}},
        FillCase{"RightClockwise", FillMethod::Radial360, 1, true, 0.25f, {250, 150}, {250, 250}},
        FillCase{"LeftThreeQuarters", FillMethod::Radial360, 3, true, 0.75f, {250, 150}, {150, 150}}),
    [](const ::testing::TestParamInfo<FillCase>& p) { return p.param.name; });

TEST_F(UiPassTest, SlicedImagesKeepTheirCornersWhileTheRestStretches) {
    // 12 × 12 texels: 4-texel red corners, green edges, a blue middle; 8 pixels per unit, so each
    // border is 50 canvas units. (Probes keep half a texel from the pieces' edges, where filtering
    // reaches the neighbouring piece.)
    unsigned char rgba[12][12][4];
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Counts the axes on which the texel lies in a border: (1, 1) gives 2 and is a corner,
            // (6, 1) gives 1 and is an edge, (6, 6) gives 0 and is the middle. The pattern is
            // symmetric, so the row order of the PNG does not matter.
            const int edges = (x < 4 || x >= 8 ? 1 : 0) + (y < 4 || y >= 8 ? 1 : 0);
            rgba[y][x][0] = edges == 2 ? 255 : 0;
            rgba[y][x][1] = edges == 1 ? 255 : 0;
            rgba[y][x][2] = edges == 0 ? 255 : 0;
            rgba[y][x][3] = 255;
        }
    // The stride of 48 is 12 texels of 4 bytes. The writer returns 0 on failure, and the test
    // stops there because the sprite would have no file to load.
    ASSERT_NE(stbi_write_png((assets.Path() / "panel.png").string().c_str(), 12, 12, 4, rgba, 48), 0);
    Sprite& sprite = NewSprite();
    sprite.SetTexture(Texture{"panel.png"});
    sprite.SetSize(Vec2(12.0f));
    sprite.SetPixelsPerUnit(8.0f);
    sprite.SetBorder(Vec4(4.0f));
    Image& image = AddImage(RootCanvas(), {0, 0}, {520, 300}, Color{});
    image.SetSprite(&sprite);
    image.SetImageType(ImageType::Sliced);
    Draw();
    EXPECT_TRUE(Near(Pixel(25, 25), Rgba{255, 0, 0, 255})) << "corner";
    // Between the borders, 4 texels stretch over 420 pixels, 105 for one texel. Column 115 is 65
    // pixels past the border at 50, more than the half texel (52.5) where red could blend in.
    EXPECT_TRUE(Near(Pixel(115, 25), Rgba{0, 255, 0, 255})) << "bottom edge, stretched";
    EXPECT_TRUE(Near(Pixel(260, 150), Rgba{0, 0, 255, 255})) << "middle";
    EXPECT_TRUE(Near(Pixel(495, 275), Rgba{255, 0, 0, 255})) << "far corner";

    image.SetImageType(ImageType::Simple);
    Draw();
    // Unsliced, a texel is about 43 pixels wide and 25 high, so the red corner grows to about 173
    // by 100 and now covers this probe.
    EXPECT_TRUE(Near(Pixel(115, 25), Rgba{255, 0, 0, 255})) << "a simple image stretches its corners too";
}

TEST_F(UiPassTest, TextIsMeasuredWithTheFontsItIsDrawnWith) {
    const ITextMeasurer& m = TextMetrics::Measurer();
    // The pointer form of dynamic_cast yields null when the type does not match, so null here
    // means that the headless measurer is not installed.
    EXPECT_EQ(dynamic_cast<const Orrery::Headless::HeadlessTextMeasurer*>(&m), nullptr)
        << "the SDL devices bring their own";
    EXPECT_LT(m.LineWidth("iiii", nullptr, 48.0f), m.LineWidth("WWWW", nullptr, 48.0f));
    // Widths must scale linearly with the font size; rounding advances to whole pixels at one size
    // would break this equality.
    EXPECT_FLOAT_EQ(m.LineWidth("Orrery", nullptr, 96.0f), 2.0f * m.LineWidth("Orrery", nullptr, 48.0f));

    Canvas& canvas = RootCanvas();
    RectTransform& box = Box(canvas, {20, 400}, {500, 120});
    RichTextLabel& label = box.Owner().AddComponent<RichTextLabel>();
    label.SetText("<color=#FF0000>Red</color> White");
    label.SetFontSize(64.0f);
    label.SetAlignment(TextAlignment::Center);
    Draw();
    // The scanned area reaches 20 pixels beyond the box on all sides, so text that spills out is
    // measured too instead of being cropped.
    const Ink ink = InkIn({0, 380}, {540, 160});
    EXPECT_GT(ink.red, 100);
    EXPECT_GT(ink.white, 100);
    // The drawn ink spans the measured width less the outer glyphs' side bearings, centred in the
    // rectangle.
    const float measured = label.PreferredWidth();
    const float inked = static_cast<float>(ink.maxX - ink.minX + 1);
    EXPECT_LE(inked, measured + 1.0f);
    EXPECT_GE(inked, measured - 16.0f);
    // The box runs from 20 to 520, so its centre is at 270. The tolerance leaves room for unequal
    // bearings on the first and last glyphs.
    EXPECT_NEAR(static_cast<float>(ink.minX + ink.maxX) * 0.5f, 270.0f, 6.0f);
    EXPECT_EQ(InkIn({0, 0}, {540, 380}).count, 0) << "nothing below the label";

    label.SetAlignment(TextAlignment::Right);
    Draw();
    EXPECT_NEAR(static_cast<float>(InkIn({0, 380}, {540, 160}).maxX), 520.0f, 6.0f);
}

// The setters stay outside the try block: naming a missing file must not throw by itself, and the
// error has to come from drawing, with the path in its message.
TEST_F(UiPassTest, AFontAssetWithAMissingFileStopsWithTheFileNamed) {
    Font font;
    font.SetFile("Fonts/Missing.ttf");
    RichTextLabel& label = Box(RootCanvas(), {0, 0}, {200, 100}).Owner().AddComponent<RichTextLabel>();
    label.SetFont(&font);
    label.SetText("x");
    try {
        Draw();
        FAIL() << "drew with a font that is not there";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Fonts/Missing.ttf"), std::string::npos) << e.what();
    }
}

TEST_F(UiPassTest, PanelsAndDefaultFontTextShareOneDrawCall) {
    Canvas& canvas = RootCanvas();
    for (int i = 0; i < 20; ++i) {
        // Item 7 lands in column 3, row 1, with its corner at (395, 170). The steps of 125 and 150
        // exceed the 110 by 130 panels, so neighbours do not overlap.
        const int column = i % 4, row = i / 4;  // five rows of four
        const Vec2 corner(20.0f + static_cast<float>(column) * 125.0f,
                          20.0f + static_cast<float>(row) * 150.0f);
        AddImage(canvas, corner, {110, 130}, Coral);
        // Labels and panels alternate in the canvas, so a change of texture or render state
        // between the two kinds would split the batch again and again.
        RichTextLabel& label = Box(canvas, corner, {110, 130}).Owner().AddComponent<RichTextLabel>();
        label.SetText("<b>" + std::to_string(i) + "</b>");
        label.SetFontSize(40.0f);
    }
    Draw();
    // The camera clears without drawing; the UI is one batch.
    EXPECT_EQ(platform->Renderer().Stats().drawCalls, 1);
}

TEST_F(UiPassTest, AClickOnTheWindowReachesTheButtonUnderIt) {
    Image& image = AddImage(RootCanvas(), {100, 100}, {200, 100}, Coral);
    Button& button = image.Owner().AddComponent<Button>();
    int clicks = 0;
    button.OnClick() += [&clicks] { ++clicks; };
    // Queues a left-button event at a position counted from the bottom, as the canvas does. SDL
    // copies the event into its queue, so the local may go out of scope.
    const auto push = [&](Uint32 type, int x, int yFromBottom) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(platform->Window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        // The bottom row is Height - 1 in SDL's count, hence the extra one.
        e.button.y = Height - 1 - yFromBottom;  // SDL counts rows from the top
        SDL_PushEvent(&e);
    };
    Frames(1);
    push(SDL_MOUSEBUTTONDOWN, 200, 150);
    Frames(1);
    // The release is 5 pixels right of the press and 2 above it, still on the button: a slight
    // drift must not cancel the click. Press and release go into separate frames.
    push(SDL_MOUSEBUTTONUP, 205, 152);
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // The image covers 100 to 300 by 100 to 200, so this press and release miss it and the count
    // must not move.
    push(SDL_MOUSEBUTTONDOWN, 50, 50);  // beside it
    Frames(1);
    push(SDL_MOUSEBUTTONUP, 50, 50);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPassTest, APressedButtonIsDarkerAndSmallerAndAHoveredOneBrighterAndClicksStillLand) {
    Image& image = AddImage(RootCanvas(), {100, 100}, {200, 100}, Coral);
    Button& button = image.Owner().AddComponent<Button>();
    image.Owner().AddComponent<ButtonFeedback>();
    int clicks = 0;
    button.OnClick() += [&clicks] { ++clicks; };
    const auto push = [&](Uint32 type, int x, int yFromBottom) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union whose motion and button members both hold the window id in the same
        // place, so setting both is harmless.
        e.motion.windowID = e.button.windowID = SDL_GetWindowID(platform->Window());
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = Height - 1 - yFromBottom;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = Height - 1 - yFromBottom;
        }
        SDL_PushEvent(&e);
    };
    // Sums the channels, so coral gives about 434 and plain white 765.
    const auto brightness = [&](int x, int y) {
        const Rgba p = Pixel(x, y);
        return p.r + p.g + p.b;
    };
    // Parks the pointer off the button first, so that the reference brightness is taken without
    // hovering.
    push(SDL_MOUSEMOTION, 20, 20);  // away from it
    Frames(2);
    Draw();
    const int normal = brightness(200, 150);
    push(SDL_MOUSEMOTION, 200, 150);
    Frames(2);
    Draw();
    EXPECT_GT(brightness(200, 150), normal + 10) << "hovered";
    push(SDL_MOUSEBUTTONDOWN, 200, 150);
    Frames(1);
    Draw();
    EXPECT_LT(brightness(200, 150), normal - 60) << "pressed";
    // This point is 3 pixels inside the full-size image's corner at (300, 200). Box puts the pivot
    // at the lower left, so scaling about it pulls this corner in the furthest.
    EXPECT_TRUE(Near(Pixel(297, 197), Bytes(Black))) << "shrunk away from its far corner";
    push(SDL_MOUSEBUTTONUP, 200, 150);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // After the release the pointer still rests on the button, so it has to leave before the plain
    // colour can return. Matching coral shows that the tints do not build up over hover and press.
    push(SDL_MOUSEMOTION, 20, 20);
    Frames(2);
    Draw();
    EXPECT_TRUE(Near(Pixel(200, 150), Bytes(Coral))) << "back to its own look";
}

TEST_F(UiPassTest, AFingerLiftedFromAButtonLeavesNoHoverBehindAndTheMouseBringsItBack) {
    Image& image = AddImage(RootCanvas(), {100, 100}, {200, 100}, Coral);
    Button& button = image.Owner().AddComponent<Button>();
    image.Owner().AddComponent<ButtonFeedback>();
    int clicks = 0;
    button.OnClick() += [&clicks] { ++clicks; };
    const auto finger = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 1;
        // SDL gives touch positions as fractions of the window with y growing downwards, so (200,
        // 150) from the bottom left becomes 200 / Width and 1 - 150 / Height.
        e.tfinger.x = 200.0f / Width;
        e.tfinger.y = 1.0f - 150.0f / Height;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN);
    Frames(1);
    finger(SDL_FINGERUP);
    Frames(3);
    EXPECT_EQ(clicks, 1) << "the tap lands";
    Draw();
    // The tap ended on the button, so a pointer position kept after the lift would leave it
    // brighter than plain coral.
    EXPECT_TRUE(Near(Pixel(200, 150), Bytes(Coral))) << "the lifted finger hovers nothing";

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(platform->Window());
    // One column away from the tap, so that the mouse reports a different place, still on the
    // button.
    move.motion.x = 201;
    move.motion.y = Height - 1 - 150;
    SDL_PushEvent(&move);
    Frames(2);
    Draw();
    const Rgba lit = Pixel(200, 150);
    EXPECT_GT(lit.r + lit.g + lit.b, Bytes(Coral).r + Bytes(Coral).g + Bytes(Coral).b + 10)
        << "a mouse resting on it hovers again";
}

TEST_F(UiPassTest, RoundedImagesCutTheirCornersAndCastASoftShadowBelow) {
    Canvas& canvas = RootCanvas();
    AddImage(canvas, {0, 0}, {Width, Height}, {1.0f, 1.0f, 1.0f, 1.0f});  // a white page to shade
    Image& card = AddImage(canvas, {100, 300}, {300, 200}, Coral);
    Draw();
    // One pixel inside the lower-left corner, which any rounding would cut away. This fixes the
    // look before the radius is set.
    EXPECT_TRUE(Near(Pixel(101, 301), Bytes(Coral))) << "square without a radius";
    card.SetCornerRadius(40.0f);
    card.SetShadowOpacity(0.5f);
    Draw();
    EXPECT_TRUE(Near(Pixel(250, 400), Bytes(Coral))) << "the middle";
    EXPECT_TRUE(Near(Pixel(300, 300), Bytes(Coral))) << "along an edge";
    // With radius 40 the top-left arc is centred on (140, 460). The probe is 37 pixels from it on
    // both axes, about 52 in all, and so outside the curve. Coral's blue is about 77, so a value
    // above 200 can only be the page, even slightly shaded.
    const Rgba corner = Pixel(103, 497);
    EXPECT_GT(corner.b, 200) << "the corner is cut: page (or its shadow) shows";
    // The card's lower edge is at row 300: the first probe is 15 pixels beneath it, the second
    // 150, where the page serves as the unshaded reference.
    const Rgba below = Pixel(250, 285), far = Pixel(250, 150);
    EXPECT_LT(below.r + below.g + below.b, far.r + far.g + far.b - 30) << "shadow under the card";
    EXPECT_EQ(platform->Renderer().Stats().drawCalls, 1) << "shadow and card share the batch";
}

// ---- over a scene drawn at a lower resolution ------------------------------------------------------

class ScaledSceneTest : public UiPassTest {
  protected:
    /// An unlit quad of the scene facing the camera (which looks along +Z from the origin), centred on
    /// `centre`, 20 units square.
    void AddQuad(Vec3 centre, Color color) {
        // The renderer is given a raw pointer, so the material is kept in `materials_`, where its
        // address does not change as more quads are added.
        materials_.push_back(std::make_unique<Material>());
        materials_.back()->SetColor(color);
        // Unlit, so the pixels show the given colour without depending on any light.
        materials_.back()->SetShading(MaterialShading::Unlit);
        SceneObject& o = GetScene().CreateObject("Quad");
        o.GetTransform().SetPosition(centre);
        o.GetTransform().SetLocalScale(Vec3(20.0f, 20.0f, 1.0f));
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(MeshKind::Quad);
        r.SetMaterial(materials_.back().get());
    }
    // The scale stays set on the renderer for later draws, so it is set before every draw here.
    void DrawAt(float scale) {
        platform->Renderer().SetSceneScale(scale);
        Draw();
    }
    std::vector<std::unique_ptr<Material>> materials_;
};

// A scene scale and whether stretching it should blend. A scale that makes a scene pixel a whole
// number of screen pixels (1 or 4) keeps edges hard; 0.3 makes it about 3.33, so some screen
// pixels mix two scene pixels.
struct StretchCase {
    float scale;
    /// Pixels across the scene's edge that blend its two sides.
    bool blends;
};

TEST_F(ScaledSceneTest, TheUiStaysSharpWhileTheSceneUnderItIsStretched) {
    // The scene: white right of the screen's middle column. The UI: a white line one pixel wide.
    constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
    // Centred on x = 10 and 20 wide, the quad starts at x = 0, which the camera projects onto the
    // screen's middle column.
    AddQuad(Vec3(10.0f, 0.0f, 5.0f), White);
    AddImage(RootCanvas(), {100, 0}, {1, Height}, White);
    const int row = Height / 2;
    // Counts the pixels that are neither nearly black nor nearly white in the 60 columns around
    // the scene's edge.
    const auto blended = [&] {
        int n = 0;
        for (int x = Width / 2 - 30; x < Width / 2 + 30; ++x) {
            const Rgba p = Pixel(x, row);
            n += p.r > 8 && p.r < 247 ? 1 : 0;
        }
        return n;
    };
    // Every pixel; a third of them and a bit (blended); a quarter (4 × 4 squares, not blended).
    for (const StretchCase c :
         {StretchCase{1.0f, false}, StretchCase{0.3f, true}, StretchCase{0.25f, false}}) {
        DrawAt(c.scale);
        EXPECT_TRUE(Near(Pixel(100, row), Bytes(White), 0)) << c.scale;
        // No tolerance is allowed: had the line been drawn into the reduced scene, it would spread
        // over its neighbours, 4 pixels wide at a quarter scale.
        EXPECT_TRUE(Near(Pixel(99, row), Bytes(Black), 0)) << c.scale;
        EXPECT_TRUE(Near(Pixel(101, row), Bytes(Black), 0)) << c.scale;
        if (c.blends)
            EXPECT_GE(blended(), 2) << "the scene's pixels, stretched, blend across its edge at " << c.scale;
        else
            EXPECT_EQ(blended(), 0) << "the scene's edge is a step at " << c.scale;
    }
}

// The canvas must be tested against the scene's depth even when the scene is drawn at another
// resolution. Without that depth, coral would cover the blue quad on the left.
TEST_F(ScaledSceneTest, AWorldCanvasStaysBehindNearerSceneObjectsAtEveryScale) {
    // A coral world-space canvas filling the view 10 units ahead; a blue quad 5 units ahead over the left
    // half.
    RectTransform& root = NewNode("World", nullptr);
    Canvas& canvas = root.Owner().AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    root.SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    root.SetSizeDelta(Vec2(30.0f, 30.0f));
    root.Owner().AddComponent<Image>().SetColor(Coral);
    // Spans x from -20 to 0, so its right edge falls on the middle column. The probes at a quarter
    // and three quarters of the width lie well clear of it.
    AddQuad(Vec3(-10.0f, 0.0f, 5.0f), {0.0f, 0.0f, 1.0f, 1.0f});
    // Scaled first, so that no depth the screen kept from a full frame can stand in for the scene's.
    for (const float scale : {0.5f, 1.0f}) {
        DrawAt(scale);
        EXPECT_TRUE(Near(Pixel(Width * 3 / 4, Height / 2), Bytes(Coral))) << "the canvas, at " << scale;
        EXPECT_TRUE(Near(Pixel(Width / 4, Height / 2), Rgba{0, 0, 255, 255}))
            << "the nearer quad, at " << scale;
    }
}

}  // namespace
