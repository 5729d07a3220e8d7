#pragma once
// The renderer's GLSL ES 300 programs, held in the code (nothing to load at start-up):
//   Instanced — meshes, sprites, UI images and glyphs: one instance per drawn thing (see Instance),
//               lit by one sun and a sky-coloured ambient, optionally textured, cut by a fill amount,
//               glossy (a sun highlight and a rim), or a soft footprint (contact shadows, particles);
//               in three variants (FragmentVariant): the general one, Solid for untextured opaque
//               meshes and Shapes (UI, contact shadows, particles) with the soft shapes as well;
//   Sky       — the full-screen vertical gradient behind the scene;
//   Stretch   — a texture over the whole target (the scene drawn at a lower resolution, upscaled);
// the last two over one full-screen triangle (FullScreenVertex).
// Attribute locations match InstanceBatches.cpp.

#include <string>

namespace Orrery::Sdl::Shaders {

inline constexpr const char* InstancedVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
layout(location = 8) in vec4 a_uvRect;
layout(location = 9) in vec4 a_fill;

uniform mat4 u_viewProjection;
// Shared with the fragment stage, hence its precision.
uniform mediump vec3 u_toLight;
uniform mediump vec3 u_toEye;
uniform mediump vec3 u_ambientTop;

out vec3 v_normal;
out vec2 v_uv;
out vec2 v_local;
out vec4 v_color;
out vec3 v_gloss;
flat out vec4 v_fill;

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    mat3 m = mat3(model);
    // Inverse transpose of rotation x scale: divide by each axis' squared scale.
    vec3 inverseScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-12),
                              1.0 / max(dot(m[1], m[1]), 1e-12),
                              1.0 / max(dot(m[2], m[2]), 1e-12));
    v_normal = m * (a_normal * inverseScale2);
    v_uv = a_uvRect.xy + a_uv * a_uvRect.zw;
    v_local = a_uv;
    v_color = a_color;
    v_fill = a_fill;
    // Glossy surfaces: a sun highlight and a rim, per vertex (smooth meshes carry them well, and the
    // fragment stage stays as cheap as it was for everything else).
    v_gloss = vec3(0.0);
    if (a_fill.x > 4.5 && a_fill.x < 5.5) {
        vec3 n = normalize(v_normal);
        float highlight = pow(max(dot(n, normalize(u_toLight + u_toEye)), 0.0), 24.0);
        float rim = pow(1.0 - max(dot(n, u_toEye), 0.0), 3.0);
        v_gloss = vec3(0.4 * highlight) + 0.3 * rim * u_ambientTop;
    }
    gl_Position = u_viewProjection * (model * vec4(a_position, 1.0));
}
)";

// The instanced fragment stage. With SHAPES defined it also draws the soft shapes (footprints, rounded
// rectangles and their shadows); those cost every fragment of a program that has them on a software
// renderer, so the scene's meshes use a program without them. SHAPES is drawn only blended with no
// depth writes, so what is cut or empty is left transparent rather than discarded; SOLID (untextured
// opaque meshes, never cut) discards nothing either. A shader that never discards lets a software
// renderer test depth before shading, which spares the fragments hidden behind what is already drawn.
inline constexpr const char* InstancedFragmentBody = R"(precision mediump float;

uniform sampler2D u_texture;
uniform int u_textured;
uniform int u_alphaTexture;
uniform int u_lit;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientTop;
uniform vec3 u_ambientBottom;

in vec3 v_normal;
in vec2 v_uv;
in vec2 v_local;
in vec4 v_color;
in vec3 v_gloss;
flat in vec4 v_fill;

out vec4 o_color;

bool Cut() {
    int mode = int(v_fill.x + 0.5);
    float amount = v_fill.y;
    if (mode == 1) return (v_fill.z < 0.5 ? v_local.x : 1.0 - v_local.x) > amount;
    if (mode == 2) return (v_fill.z < 0.5 ? v_local.y : 1.0 - v_local.y) > amount;
    if (mode == 3) {
        // Angle from the start direction (quarter turns from the top), clockwise or not, as 0..1.
        vec2 d = v_local - vec2(0.5);
        float start = v_fill.z * 1.5707963;
        float a = atan(d.x, d.y) - start;
        if (v_fill.w < 0.5) a = -a;
        float t = fract(a / 6.2831853 + 1.0);
        return t > amount;
    }
    return false;
}

#ifdef SHAPES
// Soft footprint: opaque over the inner fraction (v_fill.yz of each half size), fading to nothing at
// the quad's edge; round where the inner fraction is 0.
float Footprint() {
    vec2 inner = v_fill.yz;
    vec2 d = max(abs(v_local - vec2(0.5)) * 2.0 - inner, 0.0) / max(vec2(1.0) - inner, vec2(1e-3));
    float t = clamp(length(d), 0.0, 1.0);
    return (1.0 - t) * (1.0 - t);
}

// Distance from the edge of a box of half size `extent` with corners of radius `r` (negative inside).
float RoundedBox(vec2 p, vec2 extent, float r) {
    vec2 q = abs(p) - (extent - vec2(r));
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

#endif

void main() {
    int mode = int(v_fill.x + 0.5);
    vec4 c = v_color;
#if defined(SHAPES)
    if (mode >= 1 && mode <= 3 && Cut()) c.a = 0.0;
#elif !defined(SOLID)
    if (mode >= 1 && mode <= 3 && Cut()) discard;
#endif
#ifdef SHAPES
    if (mode == 4) {
        c.a *= Footprint();
    } else if (mode >= 6) {
        // v_fill.yz: the rectangle's size, w: its corner radius. A rounded rectangle (6) is smoothed
        // over one pixel at its edge; its shadow's quad (7) reaches one radius past it all round and
        // fades over that margin.
        float r = max(v_fill.w, 1e-3);
        float grow = mode == 7 ? 2.0 * r : 0.0;
        float d = RoundedBox((v_local - vec2(0.5)) * (v_fill.yz + vec2(grow)), v_fill.yz * 0.5, r);
        c.a *= mode == 6 ? clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0) : 1.0 - smoothstep(-r, r, d);
    }
#endif
#ifndef SOLID
    if (u_textured == 1) {
        vec4 t = texture(u_texture, v_uv);
        if (u_alphaTexture == 1) c.a *= t.a; else c *= t;
    }
#endif
#if !defined(SHAPES) && !defined(SOLID)
    if (c.a <= 0.0) discard;
#endif
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        float sun = max(dot(n, u_toLight), 0.0);
        vec3 ambient = mix(u_ambientBottom, u_ambientTop, n.y * 0.5 + 0.5);
        c.rgb = c.rgb * (ambient + u_lightColor * sun) + v_gloss;
    }
#ifdef SHAPES
    c.a = max(c.a, 0.0);  // what was discarded before blends to nothing
#endif
    o_color = c;
}
)";

enum class FragmentVariant { General, Solid, Shapes };

/// The instanced fragment stage in one of its variants.
inline std::string InstancedFragment(FragmentVariant variant) {
    const char* define = variant == FragmentVariant::Shapes  ? "#define SHAPES 1\n"
                         : variant == FragmentVariant::Solid ? "#define SOLID 1\n"
                                                             : "";
    return std::string("#version 300 es\n") + define + InstancedFragmentBody;
}

/// One triangle over the whole target (three vertices, no buffers), v_uv from (0, 0) at its bottom
/// left to (1, 1) at its top right; at the far plane.
inline constexpr const char* FullScreenVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* SkyFragment = R"(#version 300 es
precision mediump float;
uniform vec4 u_top;
uniform vec4 u_bottom;
in vec2 v_uv;
out vec4 o_color;
void main() {
    o_color = mix(u_bottom, u_top, smoothstep(0.0, 1.0, v_uv.y));
}
)";

inline constexpr const char* StretchFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv);
}
)";

}  // namespace Orrery::Sdl::Shaders
