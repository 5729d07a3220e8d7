/*
 * Turns the scene's UI graphics into instanced quads and draws them in UI order. Draw walks the
 * sorted graphics, skips those of the canvases not asked for, and passes images to AddImage and
 * labels to AddLabel, which append to one shared batch list. That list holds instances of a single
 * space (a camera and a depth-test choice) at a time, so Flush must run before the space changes
 * and once more at the end. Plain rectangles use the white glyph of the default font's atlas,
 * which lets them share a batch with text from the same texture.
 */
#include "backends/sdl/render/UiPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "backends/sdl/render/GlRenderer.h"
#include "backends/sdl/render/RoundedRects.h"
#include "backends/sdl/text/FontFace.h"
#include "backends/sdl/text/FontLibrary.h"
#include "backends/sdl/text/GlyphAtlas.h"
#include "backends/sdl/text/MarkupReader.h"
#include "backends/sdl/text/TextPainter.h"
#include "backends/sdl/text/Utf8.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UISystem.h"

namespace Orrery::Sdl {

using namespace Orrery::Engine;

namespace {

using RoundedRects::RectModel;

// Canvas units per sprite pixel are 100 / the sprite's pixels per unit (a sprite made at 100 pixels per
// unit keeps its pixel size on a canvas of scale 1).
constexpr float CanvasPixelsPerUnit = 100.0f;
// Styles drawn without a font of their own.
constexpr float ItalicShear = 0.2f;
constexpr float BoldOffset = 0.045f;  // of the size: the second pass of a bold glyph
constexpr float ScriptScale = 0.6f;
// Both are fractions of the label's base size, not of the run's own size, so a size change inside
// the markup does not alter the shift.
constexpr float SubscriptDrop = 0.15f, SuperscriptRise = 0.45f;
// These are fractions of the run's drawn size, so the bars shrink with subscripts and
// superscripts.
constexpr float UnderlineDrop = 0.12f, StrikeRise = 0.28f, BarThickness = 0.065f;

// Subscripts and superscripts shrink alike: a style of size 30 is drawn at 18. Measuring and
// drawing both go through here, which keeps line widths and pen positions in agreement.
float ScriptSize(const TextStyle& style) noexcept {
    return style.script != 0 ? style.size * ScriptScale : style.size;
}

}  // namespace

// Both are kept as plain pointers, so the renderer and the font library must outlive the pass.
UiPass::UiPass(GlRenderer& renderer, FontLibrary& fonts) : renderer_(&renderer), fonts_(&fonts) {}

// Defined here because destroying the owned atlases needs GlyphAtlas to be a complete type.
UiPass::~UiPass() = default;

GlyphAtlas& UiPass::AtlasFor(FontFace& face) {
    // The lookup inserts an empty pointer for a new face, which the next line fills. Atlases are
    // keyed by the face's address, so a face must stay at its address for as long as the pass uses
    // it.
    auto& atlas = atlases_[&face];
    if (!atlas) atlas = std::make_unique<GlyphAtlas>(renderer_->Gl(), face);
    return *atlas;
}

void UiPass::Flush(DrawStats& stats) {
    // Instances gathered under a camera are in world space; without one, canvas coordinates are
    // taken as pixels of the width and height given to Draw.
    const Mat4 viewProjection =
        space_.camera ? space_.camera->ViewProjectionMatrix() : GlRenderer::PixelProjection(width_, height_);
    renderer_->DrawOver(batches_, viewProjection, space_.depthTest, stats);
    // Emptied at once, so that the next space starts with no instances of this one.
    batches_.Clear();
}

void UiPass::Draw(Scene& scene, int width, int height, DrawStats& stats, Canvases which) {
    UISystem* ui = scene.FindSystem<UISystem>();
    if (!ui) return;
    width_ = width;
    height_ = height;
    ui->GraphicsInDrawOrder(graphics_);
    batches_.Clear();
    space_ = Space{};
    for (const Graphic* g : graphics_) {
        const Canvas* canvas = g->GetCanvas();
        if (!canvas) continue;
        const bool world = canvas->RootRenderMode() == CanvasRenderMode::WorldSpace;
        // A value of `which` other than World and Screen lets both kinds of canvas through.
        if ((which == Canvases::World && !world) || (which == Canvases::Screen && world)) continue;
        Space space;
        space.camera = canvas->EventCamera();
        // Only world canvases can be hidden by scene depth; a screen canvas with a camera still
        // draws over everything.
        space.depthTest = space.camera && world;
        // A camera canvas without its camera falls back to the overlay; a world canvas without any
        // camera cannot be seen.
        if (!space.camera && world) continue;
        if (!(space == space_)) {
            // The waiting instances belong to the old space, so they are drawn before space_ is
            // overwritten. Graphics that alternate between spaces therefore cost a flush at each
            // change.
            Flush(stats);
            space_ = space;
        }
        if (const auto* image = dynamic_cast<const Image*>(g))
            AddImage(*image);
        else if (const auto* label = dynamic_cast<const RichTextLabel*>(g))
            AddLabel(*label);
    }
    Flush(stats);
}

void UiPass::AddPlain(const Mat4& model, Vec4 color) {
    const GlyphAtlas::Glyph& white = AtlasFor(fonts_->Default()).White();
    BatchKey key;
    key.texture = white.texture;
    key.alphaTexture = true;
    Instance i;
    i.model = model;
    i.color = color;
    i.uvRect = white.uvRect;
    batches_.Add(key, i);
}

void UiPass::AddImage(const Image& image) {
    const RectTransform& node = image.GetRectTransform();
    const Engine::Rect r = image.DrawnRect();
    if (r.width == 0.0f || r.height == 0.0f) return;
    const Mat4 toWorld = node.LocalToWorldMatrix();
    const Color c = image.GetColor();
    Vec4 color(c.r, c.g, c.b, image.EffectiveAlpha());
    const Sprite* sprite = image.GetSprite();
    if (sprite) {
        const Color s = sprite->GetColor();
        color *= Vec4(s.r, s.g, s.b, s.a);
    }
    // The image's alpha and the sprite's are multiplied by now, so either one at zero skips the
    // image along with its shadow.
    if (color.w <= 0.0f) return;

    Instance instance;
    instance.color = color;
    if (image.GetImageType() == ImageType::Filled) {
        const float amount = image.FillAmount();
        if (amount <= 0.0f) return;
        switch (image.GetFillMethod()) {
            case FillMethod::Horizontal:
                // The double remainder brings negative origins into range, since C++ keeps the
                // sign: -1 % 2 is -1, plus 2 is 1, and the last remainder leaves 1.
                instance.fill = Vec4(static_cast<float>(FillMode::Horizontal), amount,
                                     static_cast<float>(((image.FillOrigin() % 2) + 2) % 2), 0.0f);
                break;
            case FillMethod::Vertical:
                instance.fill = Vec4(static_cast<float>(FillMode::Vertical), amount,
                                     static_cast<float>(((image.FillOrigin() % 2) + 2) % 2), 0.0f);
                break;
            case FillMethod::Radial360: {
                // Origins bottom, right, top, left as quarter turns clockwise from the top.
                const int origin = ((image.FillOrigin() % 4) + 4) % 4;
                // The origin counts anticlockwise from the bottom while the shader counts
                // clockwise from the top: bottom 0 becomes 2, right 1 becomes 1, top 2 becomes 0
                // and left 3 stays 3.
                instance.fill =
                    Vec4(static_cast<float>(FillMode::Radial), amount,
                         static_cast<float>((2 - origin + 4) % 4), image.FillClockwise() ? 1.0f : 0.0f);
                break;
            }
        }
    }

    if (!sprite || !sprite->HasTexture()) {
        const GlyphAtlas::Glyph& white = AtlasFor(fonts_->Default()).White();
        BatchKey key;
        key.texture = white.texture;
        key.alphaTexture = true;
        // Corners cannot take more than half the shorter side: a 100 by 40 rectangle asking for
        // radius 30 gets 20.
        const float radius = std::min(image.CornerRadius(), 0.5f * std::min(r.width, r.height));
        if (radius > 0.0f && image.GetImageType() != ImageType::Filled) {
            // The shadow first, one radius larger all round and dropped by half a radius.
            if (const float shadow = image.ShadowOpacity(); shadow > 0.0f) {
                // Multiplying by the image's alpha makes the shadow fade with it. Shadow and
                // rectangle share a key, and the shadow is added first so that it lies underneath.
                Instance under = RoundedRects::Shadow(toWorld, r.Min(), r.Size(), radius, shadow * color.w);
                under.uvRect = white.uvRect;
                batches_.Add(key, under);
            }
            // Rounding uses the same four fill values as a cut, which is why Filled images keep
            // square corners.
            instance.fill = RoundedRects::Fill(r.Size(), radius);
        }
        instance.model = RectModel(toWorld, r.Min(), r.Size());
        instance.uvRect = white.uvRect;
        batches_.Add(key, instance);
        return;
    }

    const GlTexture& texture = renderer_->Textures().Get(sprite->GetTexture().path);
    BatchKey key;
    key.texture = texture.id;
    // Sprite offsets and sizes are in pixels, and this scales them to 0..1 texture coordinates.
    // The lower bound of 1 avoids a division by zero.
    const Vec2 texel(1.0f / static_cast<float>(std::max(1, texture.width)),
                     1.0f / static_cast<float>(std::max(1, texture.height)));
    const Vec2 offset = sprite->Offset(), size = sprite->Size();
    const Vec4 border = sprite->Border();
    // With no border there is nothing to hold at a fixed size, so such a sliced image is drawn as
    // one stretched quad.
    const bool sliced = image.GetImageType() == ImageType::Sliced && border != Vec4(0.0f);
    if (!sliced) {
        instance.model = RectModel(toWorld, r.Min(), r.Size());
        instance.uvRect = Vec4(offset * texel, size * texel);
        batches_.Add(key, instance);
        return;
    }

    // Nine pieces: corners at their size (scaled down together when the rectangle is too small for
    // them), edges stretched one way, the middle both.
    const float unitsPerPixel = CanvasPixelsPerUnit / sprite->PixelsPerUnit();
    Vec2 lo(border.x, border.y), hi(border.z, border.w);  // pixels: left/bottom, right/top
    // At 50 pixels per unit a sprite pixel covers 2 canvas units, so a 10 pixel border becomes 20
    // units wide.
    Vec2 loUnits = lo * unitsPerPixel, hiUnits = hi * unitsPerPixel;
    for (int axis = 0; axis < 2; ++axis) {
        const float span = axis == 0 ? r.width : r.height;
        const float total = loUnits[axis] + hiUnits[axis];
        if (total > span && total > 0.0f) {
            // Each axis shrinks on its own: borders of 20 and 40 on a span of 30 become 10 and 20.
            // Only the canvas sizes change; the pixel borders stay whole, so the full corner image
            // is squeezed in.
            loUnits[axis] *= span / total;
            hiUnits[axis] *= span / total;
        }
    }
    // Four cut lines bound three columns: a width of 100 from 0 with borders 10 and 20 gives 0,
    // 10, 80 and 100. The texture cuts below follow the same order, so one index serves both.
    const float xs[4] = {r.x, r.x + loUnits.x, r.x + r.width - hiUnits.x, r.x + r.width};
    const float ys[4] = {r.y, r.y + loUnits.y, r.y + r.height - hiUnits.y, r.y + r.height};
    const float us[4] = {offset.x, offset.x + lo.x, offset.x + size.x - hi.x, offset.x + size.x};
    const float vs[4] = {offset.y, offset.y + lo.y, offset.y + size.y - hi.y, offset.y + size.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Vec2 min(xs[col], ys[row]), max(xs[col + 1], ys[row + 1]);
            // A missing border, or a middle squeezed out by the scaling above, leaves a piece with
            // no area.
            if (max.x <= min.x || max.y <= min.y) continue;
            instance.model = RectModel(toWorld, min, max - min);
            instance.uvRect = Vec4(Vec2(us[col], vs[row]) * texel,
                                   Vec2(us[col + 1] - us[col], vs[row + 1] - vs[row]) * texel);
            batches_.Add(key, instance);
        }
}

// The face measures at its own pixel size and the result is rescaled: 96 measured at 48 pixels is
// 48 for a style of size 24.
float UiPass::RunWidth(FontFace& face, std::string_view text, const TextStyle& style) const {
    return face.LineWidth(text) * ScriptSize(style) / static_cast<float>(face.PixelSize());
}

// Reads the markup twice with the same arguments, once to measure and once to place. Both readings
// must break lines identically, because the second looks up its widths by line number.
void UiPass::AddLabel(const RichTextLabel& label) {
    const std::string& text = label.Text();
    if (text.empty() || label.FontSize() <= 0.0f) return;
    const Color c = label.GetColor();
    const float alpha = label.EffectiveAlpha();
    if (alpha <= 0.0f) return;
    FontFace& face = fonts_->For(label.GetFont());
    GlyphAtlas& atlas = AtlasFor(face);
    const float faceSize = static_cast<float>(face.PixelSize());

    TextStyle base;
    base.color = Vec4(c.r, c.g, c.b, 1.0f);  // the colour's alpha is in the effective alpha
    base.size = label.FontSize();

    // Line widths first, for the alignment of each line in the block.
    lineWidths_.clear();
    {
        MarkupReader reader(text, label.RichText(), base);
        float width = 0.0f;
        for (MarkupReader::Piece p = reader.Next(); p.kind != MarkupReader::Kind::End; p = reader.Next()) {
            if (p.kind == MarkupReader::Kind::LineBreak) {
                lineWidths_.push_back(width);
                width = 0.0f;
            } else {
                width += RunWidth(face, p.text, *p.style);
            }
        }
        // The last line has no break after it. This push also guarantees one entry, which the
        // first pen position reads without a check.
        lineWidths_.push_back(width);
    }

    const RectTransform& node = label.GetRectTransform();
    const Mat4 toWorld = node.LocalToWorldMatrix();
    const Vec2 blockSize = label.PreferredSize();
    const Vec2 origin = label.TextOrigin();
    const float lineHeight = TextMetrics::Measurer().LineHeight(label.GetFont(), base.size);
    // Alignment values run left, centre, right within each row, so the remainder gives 0, 0.5 or 1
    // of the spare width: a 120 wide line centred in a 200 wide block starts 40 in.
    const float column = static_cast<float>(static_cast<int>(label.Alignment()) % 3) * 0.5f;
    const float ascent = static_cast<float>(face.Ascent()) * base.size / faceSize;

    std::size_t line = 0;
    float penX = origin.x + (blockSize.x - lineWidths_[0]) * column;
    // The y axis points up, so the first baseline lies one ascent below the block's top and later
    // ones are subtracted.
    float baseline = origin.y + blockSize.y - ascent;
    char32_t previous = 0;
    MarkupReader reader(text, label.RichText(), base);
    for (MarkupReader::Piece p = reader.Next(); p.kind != MarkupReader::Kind::End; p = reader.Next()) {
        if (p.kind == MarkupReader::Kind::LineBreak) {
            ++line;
            penX = origin.x + (blockSize.x - lineWidths_[std::min(line, lineWidths_.size() - 1)]) * column;
            baseline -= lineHeight;
            // Forgetting the last character stops kerning from reaching across the line break.
            // Between pieces of one line it is kept on purpose, so a style change does not drop
            // the kerning.
            previous = 0;
            continue;
        }
        const TextStyle& style = *p.style;
        const float size = ScriptSize(style);
        const float scale = size / faceSize;
        const float lift = style.script < 0   ? -SubscriptDrop * base.size
                           : style.script > 0 ? SuperscriptRise * base.size
                                              : 0.0f;
        const float y = baseline + lift;
        const Vec4 color(style.color.x, style.color.y, style.color.z, style.color.w * alpha);
        const float runStart = penX;
        const float runWidth = RunWidth(face, p.text, style);
        // The mark goes in before the glyphs so that it lies behind them. It spans the full line
        // height from the unlifted baseline, so it stays level under raised or lowered text.
        if (style.mark.w > 0.0f)
            AddPlain(RectModel(toWorld, Vec2(runStart, baseline - (lineHeight - ascent)),
                               Vec2(runWidth, lineHeight)),
                     Vec4(style.mark.x, style.mark.y, style.mark.z, style.mark.w * alpha));
        // The loop has no step of its own: NextCodePoint moves i past the bytes it decodes.
        for (std::size_t i = 0; i < p.text.size();) {
            const char32_t cp = NextCodePoint(p.text, i);
            if (previous) penX += static_cast<float>(face.Kerning(previous, cp)) * scale;
            previous = cp;
            const GlyphAtlas::Glyph& g = atlas.Get(cp);
            // A glyph without a texture adds no instance, but its advance below still moves the
            // pen.
            if (g.texture != 0) {
                BatchKey key;
                key.texture = g.texture;
                key.alphaTexture = true;
                // The glyph about its pen on the baseline: italic shears it rightwards with height.
                Mat4 atPen = glm::translate(toWorld, Vec3(penX, y, 0.0f));
                if (style.italic) {
                    Mat4 shear(1.0f);
                    // GLM indexes by column first, so this adds 0.2 of y to x: a point 10 above
                    // the baseline moves 2 to the right, and the baseline itself stays put.
                    shear[1][0] = ItalicShear;
                    atPen = atPen * shear;
                }
                Instance glyph = GlyphInstance(g, Vec2(0.0f), scale, color);
                glyph.model = atPen * glyph.model;
                batches_.Add(key, glyph);
                if (style.bold) {
                    // Bold is the same glyph again, shifted right by 4.5% of the size, or 1.8
                    // units at size 40. The advance is not widened, so measured widths still hold.
                    glyph.model = glm::translate(atPen, Vec3(size * BoldOffset, 0.0f, 0.0f)) *
                                  GlyphInstance(g, Vec2(0.0f), scale, color).model;
                    batches_.Add(key, glyph);
                }
            }
            penX += g.advance * scale;
        }
        // Thin bars are held at one canvas unit: size 10 would give 0.65 and gets 1, while size 40
        // gives 2.6.
        const float bar = std::max(1.0f, size * BarThickness);
        if (style.underline)
            AddPlain(RectModel(toWorld, Vec2(runStart, y - size * UnderlineDrop - bar * 0.5f),
                               Vec2(runWidth, bar)),
                     color);
        if (style.strike)
            AddPlain(
                RectModel(toWorld, Vec2(runStart, y + size * StrikeRise - bar * 0.5f), Vec2(runWidth, bar)),
                color);
    }
}

}  // namespace Orrery::Sdl
