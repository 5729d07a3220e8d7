/*
 * Draws the icon by asking, for many points in a unit square, what colour the design has there,
 * and averaging the answers for each pixel. Sample stacks the shapes from back to front with Over,
 * in premultiplied alpha; Paint picks the sample points, sums the results and converts them back
 * to straight alpha bytes. Positions are fractions of the icon's width, so one layout serves any
 * size, and no state is kept between calls.
 */
#include "IconPainter.h"

#include <algorithm>
#include <cmath>

namespace Orrery::Tools {

namespace {

/// A colour with premultiplied alpha, for compositing and averaging samples.
struct Premultiplied {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

/// `top` (with its own alpha scaled by `coverage`) over `under`.
Premultiplied Over(const Premultiplied& under, const Engine::Color& top, float coverage = 1.0f) {
    // `top` has straight alpha and `under` is premultiplied, so just `top` is multiplied by a.
    // Black at alpha 0.18 over opaque white gives 0.82 in each colour and alpha 1.
    const float a = std::clamp(top.a * coverage, 0.0f, 1.0f);
    return {top.r * a + under.r * (1.0f - a), top.g * a + under.g * (1.0f - a),
            top.b * a + under.b * (1.0f - a), a + under.a * (1.0f - a)};
}

Engine::Color Mix(const Engine::Color& a, const Engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Measures how far the point lies beyond an inner square of half size `half - radius`, and
// compares that with the corner radius. With half 0.47 and radius 0.2, (0.97, 0.5) lies right on
// the edge, while (0.97, 0.97) gives 0.08 against 0.04 and is outside.
bool InRoundedSquare(float x, float y, float half, float radius) {
    const float qx = std::max(std::fabs(x - 0.5f) - (half - radius), 0.0f);
    const float qy = std::max(std::fabs(y - 0.5f) - (half - radius), 0.0f);
    return qx * qx + qy * qy <= radius * radius;
}

float Distance(float x, float y, float cx, float cy) {
    return std::hypot(x - cx, y - cy);
}

// The layout, in units of the icon's width, y downward.
constexpr float ReceiverX = 0.69f, ReceiverY = 0.31f, ReceiverRim = 0.13f, ReceiverInner = 0.09f;
constexpr float FieldX = 0.38f, FieldY = 0.66f, FieldRadius = 0.2f, FieldEdge = 0.035f;
// The ball's centre sits 0.27 from the field's centre, so it spans 0.205 to 0.335 and just fits
// between the field's edge at 0.2 and the receiver's rim at about 0.337.
constexpr float BallRadius = 0.065f;

/// The colour at one point of the icon.
Premultiplied Sample(const IconPalette& p, float x, float y) {
    // Starts fully transparent, which is what points outside the tile return. The squares are
    // nested, so leaving one also rules out what is drawn inside it.
    Premultiplied c;
    if (!InRoundedSquare(x, y, 0.47f, 0.2f)) return c;
    c = Over(c, Mix(p.skyTop, p.skyBottom, y));
    if (!InRoundedSquare(x, y, 0.385f, 0.1f)) return c;
    c = Over(c, p.wall);
    if (!InRoundedSquare(x, y, 0.345f, 0.075f)) return c;
    c = Over(c, p.floor);

    const float toReceiver = Distance(x, y, ReceiverX, ReceiverY);
    if (toReceiver <= ReceiverRim) c = Over(c, toReceiver <= ReceiverInner ? p.receiver : p.receiverRim);

    // The field pushes along its arrow, from its centre toward the receiver.
    const float dirX0 = ReceiverX - FieldX, dirY0 = ReceiverY - FieldY;
    const float length = std::hypot(dirX0, dirY0);
    const float dirX = dirX0 / length, dirY = dirY0 / length;
    const float toField = Distance(x, y, FieldX, FieldY);
    if (toField <= FieldRadius) {
        c = Over(c, toField >= FieldRadius - FieldEdge ? p.fieldEdge : p.field);
        // Rotates the point into the arrow's own axes: distance along its direction, and distance
        // to either side.
        const float along = (x - FieldX) * dirX + (y - FieldY) * dirY;
        const float across = std::fabs((x - FieldX) * -dirY + (y - FieldY) * dirX);
        const bool shaft = along >= -0.11f && along <= 0.01f && across <= 0.032f;
        // The head's half width shrinks linearly from 0.085 at its base (along 0.01) to 0 at its
        // tip (0.12).
        const bool head = along > 0.01f && along <= 0.12f && across <= 0.085f * (0.12f - along) / 0.11f;
        if (shaft || head) c = Over(c, p.fieldArrow);
    }

    // The ball on its way, lit from the upper left, over a soft shadow.
    const float ballX = FieldX + dirX * 0.27f, ballY = FieldY + dirY * 0.27f;
    if (Distance(x, y, ballX + 0.014f, ballY + 0.02f) <= BallRadius) c = Over(c, {0.0f, 0.0f, 0.0f, 0.18f});
    // Scales the ball to a unit disc, so that (dx, dy, nz) is the surface normal of a sphere
    // facing the viewer. The disc test keeps the square root's argument from going negative.
    const float dx = (x - ballX) / BallRadius, dy = (y - ballY) / BallRadius;
    if (dx * dx + dy * dy <= 1.0f) {
        const float nz = std::sqrt(1.0f - dx * dx - dy * dy);
        constexpr float lx = -0.42f, ly = -0.56f, lz = 0.71f;
        const float diffuse = std::max(0.0f, dx * lx + dy * ly + nz * lz);
        // Ranges from 0.6 in shade to about 1.05 facing the light, hence the cap at 1 on each
        // channel.
        const float light = 0.6f + 0.45f * diffuse;
        c = Over(c, {std::min(1.0f, p.ball.r * light), std::min(1.0f, p.ball.g * light),
                     std::min(1.0f, p.ball.b * light), 1.0f});
        // The half vector between the light and a viewer at (0, 0, 1); the power of 40 keeps the
        // highlight small.
        const float hx = lx, hy = ly, hz = lz + 1.0f, hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        const float specular = std::pow(std::max(0.0f, (dx * hx + dy * hy + nz * hz) / hl), 40.0f);
        c = Over(c, {1.0f, 1.0f, 1.0f, 1.0f}, 0.6f * specular);
    }
    return c;
}

unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::vector<unsigned char> IconPainter::Paint(const IconPalette& palette, int size) {
    // More samples where a pixel covers more of the design.
    const int n = size < 64 ? 8 : 4;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Premultiplied sum;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit at the centres of an n × n grid within the pixel.
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / n) / size;
                    const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / n) / size;
                    const Premultiplied s = Sample(palette, x, y);
                    sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
                }
            const float samples = static_cast<float>(n * n);
            const float a = sum.a / samples;
            unsigned char* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            // Divides the coverage back out, so edge pixels keep their full colour. With half the
            // samples opaque red and half empty, red averages 0.5 and alpha 0.5, which gives red
            // 255 and alpha 128. The test avoids dividing by zero in empty pixels.
            out[0] = Byte(a > 0.0f ? sum.r / samples / a : 0.0f);
            out[1] = Byte(a > 0.0f ? sum.g / samples / a : 0.0f);
            out[2] = Byte(a > 0.0f ? sum.b / samples / a : 0.0f);
            out[3] = Byte(a);
        }
    return pixels;
}

}  // namespace Orrery::Tools
