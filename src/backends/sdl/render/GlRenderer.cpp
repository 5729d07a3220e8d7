/*
 * Draws a scene in OpenGL ES, camera by camera, and can also preload its assets and read the
 * finished picture back. Render picks the target size, sorts the scene's cameras and runs
 * DrawCamera for each: it clears, queues what that camera sees, then draws opaque, shadow,
 * translucent and particle layers, and the UI follows. The queues and batches are members refilled
 * for each camera, so their contents mean nothing once its drawing is done. GL state and program
 * uniforms carry over between steps: later steps rely on the depth test, blending and lighting set
 * by earlier ones, so the order of calls matters.
 */
#include "backends/sdl/render/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "backends/sdl/render/RoundedRects.h"
#include "backends/sdl/render/SceneTarget.h"
#include "backends/sdl/render/UiPass.h"
#include "backends/sdl/text/FontLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Sdl {

using namespace Orrery::Engine;

namespace {

// One sun, from above and a little behind a camera that looks down the playfield (+Z), slightly left.
const Vec3 ToLight = glm::normalize(Vec3(-0.35f, 0.85f, -0.45f));
constexpr Vec3 LightColor{0.62f, 0.6f, 0.56f};
// Ambient from the sky: its colours, dimmed (a sky-less scene uses these).
constexpr float AmbientStrength = 0.55f;
constexpr Color DefaultSkyTop{0.45f, 0.65f, 0.95f, 1.0f};
constexpr Color DefaultSkyBottom{0.85f, 0.9f, 1.0f, 1.0f};

Vec4 ToVec4(Color c) noexcept {
    return Vec4(c.r, c.g, c.b, c.a);
}
// Multiplies channel by channel, alpha included: two colours of alpha 0.5 give 0.25.
Vec4 Tint(Color a, Color b) noexcept {
    return ToVec4(a) * ToVec4(b);
}

// The layer number is a bit position in the culling mask: layer 3 tests bit value 8. It must lie
// in 0..31, since a wider shift of a 32-bit value is undefined.
bool Sees(const Camera& camera, const SceneObject& object) noexcept {
    return (camera.CullingMask() & (1u << static_cast<unsigned>(object.Layer()))) != 0;
}

}  // namespace

// The fragment source is a temporary string that lives only until the program's constructor
// returns, so its pointer must not be kept. Solid compiles out the code that reads the texture
// uniforms, so the driver may drop them; GL ignores a value set at location -1.
GlRenderer::InstancedProgram::InstancedProgram(const GlApi& gl, const char* name,
                                               Shaders::FragmentVariant variant)
    : program(gl, name, Shaders::InstancedVertex, Shaders::InstancedFragment(variant).c_str()) {
    batch.textured = program.Uniform("u_textured");
    batch.lit = program.Uniform("u_lit");
    batch.alphaTexture = program.Uniform("u_alphaTexture");
    viewProjection = program.Uniform("u_viewProjection");
    toLight = program.Uniform("u_toLight");
    lightColor = program.Uniform("u_lightColor");
    ambientTop = program.Uniform("u_ambientTop");
    ambientBottom = program.Uniform("u_ambientBottom");
    toEye = program.Uniform("u_toEye");
    // Uniform1i writes to the program in use, hence Use first. The sampler's unit stays with the
    // program, so setting it once is enough; unit 0 matches the GL_TEXTURE0 that GlRenderer::Use
    // selects.
    program.Use();
    gl.Uniform1i(program.Uniform("u_texture"), 0);
    gl.UseProgram(0);
}

// Members are built in the order the class declares them, not the order listed here: gl_ must stay
// declared first because the caches and programs take it. The UI pass receives the renderer
// itself, so it is made in the body, once those members exist.
GlRenderer::GlRenderer(std::filesystem::path assetsRoot, FontLibrary& fonts)
    : gl_(GlApi::Load()),
      textures_(gl_, std::move(assetsRoot)),
      meshes_(gl_),
      instanced_(gl_, "instanced", Shaders::FragmentVariant::General),
      solid_(gl_, "solid", Shaders::FragmentVariant::Solid),
      shapes_(gl_, "shapes", Shaders::FragmentVariant::Shapes),
      skyProgram_(gl_, "sky", Shaders::FullScreenVertex, Shaders::SkyFragment) {
    // The sky's vertex stage makes its corners from gl_VertexID. This vertex array has no
    // attributes enabled, so that draw reads no vertex buffers.
    gl_.GenVertexArrays(1, &emptyVao_);
    skyTop_ = skyProgram_.Uniform("u_top");
    skyBottom_ = skyProgram_.Uniform("u_bottom");
    fonts_ = &fonts;
    ui_ = std::make_unique<UiPass>(*this, fonts);
}

// The scaled target and the UI pass go first, while the GL entry points, meshes and programs they
// were built on still exist. The destructor also has to be defined here, where both types are
// complete, for their unique_ptrs to delete them.
GlRenderer::~GlRenderer() {
    sceneTarget_.reset();
    ui_.reset();
    gl_.DeleteVertexArrays(1, &emptyVao_);
}

// Values outside (0, 1) become 1 rather than the nearest bound: 0.5 stays, while 0, -2 and 1.5 all
// give full resolution. NaN fails both comparisons and gives 1 too.
void GlRenderer::SetSceneScale(float scale) noexcept {
    sceneScale_ = scale > 0.0f && scale < 1.0f ? scale : 1.0f;
}

void GlRenderer::Render(Scene& scene, int width, int height) {
    stats_ = DrawStats{};
    // Rounds to the nearest pixel but never below 1: at scale 0.75, 1080 becomes 810; at 0.25, a
    // single pixel stays 1 instead of 0.
    const auto scaled = [this](int pixels) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * sceneScale_)));
    };
    const int sceneWidth = scaled(width), sceneHeight = scaled(height);
    // Compares sizes, not the scale: at 0.999 a 100 × 100 screen rounds back to 100 × 100 and is
    // drawn directly, without a second target.
    const bool ownTarget = sceneWidth != width || sceneHeight != height;
    if (ownTarget) {
        if (!sceneTarget_) sceneTarget_ = std::make_unique<SceneTarget>(gl_);
        sceneTarget_->Bind(sceneWidth, sceneHeight);
    } else {
        gl_.Viewport(0, 0, width, height);
    }
    // glClear obeys both the depth mask and the scissor box, so state left by earlier drawing
    // could otherwise keep part of the target from being cleared.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_SCISSOR_TEST);

    const RenderSettings* settings = scene.FindSystem<RenderSettings>();
    const Material* sky = settings ? settings->Skybox() : nullptr;

    cameras_.clear();
    for (Camera* c : Camera::AllCameras())
        if (&c->GetScene() == &scene) cameras_.push_back(c);
    // By depth; equal depths keep the order the cameras came live in. An insertion sort: stable, and
    // unlike std::stable_sort it needs no buffer (there are only a few cameras).
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->Depth() < cameras_[j - 1]->Depth(); --j)
            std::swap(cameras_[j], cameras_[j - 1]);

    if (cameras_.empty()) {
        // Nothing looks at the scene: show the sky (or black) rather than what the buffer held.
        gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl_.ClearDepthf(1.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (sky) DrawSky(*sky);
    }
    for (const Camera* camera : cameras_)
        DrawCamera(scene, *camera, sky);
    if (ownTarget) {
        // World canvases must draw before Present, while the reduced target and its depth are
        // still bound, and so get the reduced size. Screen canvases come after it, or they would
        // be stretched with the scene.
        ui_->Draw(scene, sceneWidth, sceneHeight, stats_, UiPass::Canvases::World);
        sceneTarget_->Present(width, height, stats_);
        ui_->Draw(scene, width, height, stats_, UiPass::Canvases::Screen);
    } else {
        ui_->Draw(scene, width, height, stats_);
    }
}

// Asks for the same paths and fonts that drawing asks for later; the results are dropped because
// only the loading matters. The three lists collect over all roots, so this relies on
// GetComponentsInChildren appending to them.
void GlRenderer::Preload(const Scene& scene) {
    std::vector<Engine::Renderer*> renderers;
    std::vector<Image*> images;
    std::vector<RichTextLabel*> labels;
    for (const Transform* root : scene.Roots()) {
        root->Owner().GetComponentsInChildren(renderers, true);
        root->Owner().GetComponentsInChildren(images, true);
        root->Owner().GetComponentsInChildren(labels, true);
    }
    for (const Engine::Renderer* r : renderers) {
        if (const Material* m = r->GetMaterial(); m && !m->GetTexture().Empty())
            textures_.Get(m->GetTexture().path);
        if (const auto* s = dynamic_cast<const SpriteRenderer*>(r);
            s && s->GetSprite() && s->GetSprite()->HasTexture())
            textures_.Get(s->GetSprite()->GetTexture().path);
    }
    for (const Image* i : images)
        if (const Sprite* sprite = i->GetSprite(); sprite && sprite->HasTexture())
            textures_.Get(sprite->GetTexture().path);
    for (const RichTextLabel* l : labels)
        fonts_->For(l->GetFont());
}

// Depth is cleared only while depth writes are on, which Render and DrawCamera ensure. The sky
// case skips the colour clear because the sky covers every pixel; without a sky material it falls
// back to the background colour. DepthOnly keeps the earlier cameras' picture but draws in front
// of it, while Nothing also keeps their depth, so the new objects are hidden by what is nearer.
void GlRenderer::Clear(const Camera& camera, const Material* sky) {
    gl_.ClearDepthf(1.0f);
    switch (camera.ClearFlags()) {
        case CameraClear::Sky:
            if (sky) {
                gl_.Clear(GL_DEPTH_BUFFER_BIT);
                DrawSky(*sky);
                return;
            }
            [[fallthrough]];
        case CameraClear::SolidColor: {
            const Color c = camera.BackgroundColor();
            gl_.ClearColor(c.r, c.g, c.b, 1.0f);
            gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            return;
        }
        case CameraClear::DepthOnly:
            gl_.Clear(GL_DEPTH_BUFFER_BIT);
            return;
        case CameraClear::Nothing:
            return;
    }
}

void GlRenderer::DrawSky(const Material& sky) {
    if (sky.IsSky())
        DrawSky(sky.TopColor(), sky.BottomColor());
    else
        DrawSky(sky.GetColor(), sky.GetColor());
}

void GlRenderer::DrawSky(Color top, Color bottom) {
    // With the depth test off GL writes no depth either, so the cleared depth stays at the far
    // value. The states switched off here stay off; DrawOpaque sets its own again.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_CULL_FACE);
    skyProgram_.Use();
    gl_.Uniform4f(skyTop_, top.r, top.g, top.b, 1.0f);
    gl_.Uniform4f(skyBottom_, bottom.r, bottom.g, bottom.b, 1.0f);
    gl_.BindVertexArray(emptyVao_);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3): one triangle that contains the
    // whole -1..1 square.
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

// Uniforms go to the program in use, so call Use with the same `p` first. A skybox that is not a
// Sky material leaves the ambient at the default colours, even though its own colour fills the
// background.
void GlRenderer::SetLighting(const InstancedProgram& p, const Material* sky, Vec3 toEye) const noexcept {
    Color top = DefaultSkyTop, bottom = DefaultSkyBottom;
    if (sky && sky->IsSky()) {
        top = sky->TopColor();
        bottom = sky->BottomColor();
    }
    // Ambient leans towards white so that saturated skies do not tint every surface.
    const auto ambient = [](Color c) {
        // Half the sky colour plus half white, then dimmed: the default top's red 0.45 gives 0.399
        // and its blue 0.95 gives 0.536. Channels in 0..1 thus stay within 0.275..0.55.
        return Vec3(c.r, c.g, c.b) * 0.5f * AmbientStrength + Vec3(0.5f * AmbientStrength);
    };
    const Vec3 t = ambient(top), b = ambient(bottom) * 0.8f;
    gl_.Uniform3f(p.toLight, ToLight.x, ToLight.y, ToLight.z);
    gl_.Uniform3f(p.lightColor, LightColor.x, LightColor.y, LightColor.z);
    gl_.Uniform3f(p.ambientTop, t.x, t.y, t.z);
    gl_.Uniform3f(p.ambientBottom, b.x, b.y, b.z);
    gl_.Uniform3f(p.toEye, toEye.x, toEye.y, toEye.z);
}

// Leaves texture unit 0 active, the one the samplers read, so textures bound by the batches that
// follow reach them.
void GlRenderer::Use(const InstancedProgram& p, const Mat4& viewProjection) const noexcept {
    p.program.Use();
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

// The key decides which meshes can share a batch; matrix, colour and fill travel per instance, so
// differently coloured balls still batch together. A mesh without a material is lit, opaque and
// untextured, in the renderer's own colour.
void GlRenderer::QueueMesh(const MeshRenderer& renderer, const Camera& camera) {
    const Material* material = renderer.GetMaterial();
    Queued q;
    q.key.mesh = renderer.Mesh();
    q.key.lit = !material || material->Shading() == MaterialShading::Lit;
    q.instance.model = renderer.GetTransform().LocalToWorldMatrix();
    q.instance.color =
        material ? Tint(renderer.GetColor(), material->GetColor()) : ToVec4(renderer.GetColor());
    if (material && !material->GetTexture().Empty())
        q.key.texture = textures_.Get(material->GetTexture().path).id;
    // The fragment stage adds the gloss only in its lit branch, so an unlit mesh would pay for it
    // per vertex and show nothing.
    if (material && material->Glossy() && q.key.lit) q.instance.fill.x = static_cast<float>(FillMode::Glossy);
    if (material && material->Transparent()) {
        QueueTranslucent(q, renderer, renderer.WorldBounds().Center(), camera);
    } else {
        // Queued before the visibility test below, so a mesh of alpha 0 still leaves its
        // footprint. Transparent materials never reach this point and cast none.
        if (material && material->ContactShadow() > 0.0f)
            shadows_.Add(q.key.mesh, renderer.WorldBounds(), material->ContactShadow(), ToLight);
        // Untextured and fully transparent: nothing of it shows (the general program discarded it all).
        if (q.key.texture == 0 && q.instance.color.w <= 0.0f) return;
        q.sequence = static_cast<int>(opaque_.size());
        opaque_.push_back(q);
    }
}

// Needs a sprite that is not null; Gather checks this before calling. Sprites go to the
// translucent queue even when their colour is fully opaque.
void GlRenderer::QueueSprite(const SpriteRenderer& renderer, const Camera& camera) {
    const Sprite* sprite = renderer.GetSprite();
    const Vec2 size = sprite->WorldSize();
    Queued q;
    q.key.mesh = MeshKind::Quad;
    // Unit quad (centred) → the sprite's rectangle about its pivot, mirrored about the pivot by flips.
    const Vec3 flip(renderer.FlipX() ? -1.0f : 1.0f, renderer.FlipY() ? -1.0f : 1.0f, 1.0f);
    // The flip is applied before the object's own transform, so it mirrors along the sprite's
    // local axes however the object is turned.
    const Mat4 toWorld = glm::scale(renderer.GetTransform().LocalToWorldMatrix(), flip);
    // The lower left corner relative to the pivot: size (2, 1) with pivot (0.5, 0) gives (-1, 0),
    // so the rectangle spans -1..1 by 0..1.
    const Vec2 min = -sprite->Pivot() * size;
    q.instance.model = RoundedRects::RectModel(toWorld, min, size);
    Vec4 color = Tint(renderer.GetColor(), sprite->GetColor());
    // Only the material's colour counts for a sprite; its texture is not used here.
    if (const Material* material = renderer.GetMaterial()) color *= ToVec4(material->GetColor());
    q.instance.color = color;
    const float corner = sprite->CornerRadius(), pixelsPerUnit = sprite->PixelsPerUnit();
    // Converts the corner from pixels to units, at most half the shorter side: 16 pixels at 100
    // per unit give 0.16, but a sprite 0.2 wide and 1 high is held to 0.1. A pixels-per-unit of
    // zero or less gives square corners instead of a division by zero.
    const float radius = corner > 0.0f && pixelsPerUnit > 0.0f
                             ? std::min(corner / pixelsPerUnit, 0.5f * std::min(size.x, size.y))
                             : 0.0f;
    // Only untextured sprites are rounded, and only rounded ones get a shadow; a textured sprite
    // ignores both settings.
    if (!sprite->HasTexture() && radius > 0.0f) {
        // Rounded: drawn with the soft shapes, its shadow (if any) just before it.
        q.shaped = true;
        q.instance.fill = RoundedRects::Fill(size, radius);
        if (const float shadow = sprite->ShadowOpacity(); shadow > 0.0f && color.w > 0.0f) {
            // The shadow is a copy with the same key, layer, order and distance, so only the queue
            // sequence separates the two in the sort. It must therefore be queued before the
            // sprite, or it would be drawn on top. Its opacity scales with the sprite's alpha: 0.4
            // under a sprite of alpha 0.5 gives 0.2.
            Queued under = q;
            under.instance = RoundedRects::Shadow(toWorld, min, size, radius, shadow * color.w);
            QueueTranslucent(under, renderer, renderer.GetTransform().Position(), camera);
        }
    }
    if (sprite->HasTexture()) {
        const GlTexture& t = textures_.Get(sprite->GetTexture().path);
        q.key.texture = t.id;
        // Turns the sprite's pixel rectangle into texture coordinates: in a 256 × 128 texture,
        // offset (64, 0) and size (32, 32) become (0.25, 0, 0.125, 0.25). The minimum of 1
        // prevents a division by zero.
        const Vec2 texel(1.0f / static_cast<float>(std::max(1, t.width)),
                         1.0f / static_cast<float>(std::max(1, t.height)));
        q.instance.uvRect = Vec4(sprite->Offset() * texel, sprite->Size() * texel);
    }
    QueueTranslucent(q, renderer, renderer.GetTransform().Position(), camera);
}

void GlRenderer::QueueTranslucent(Queued& q, const Renderer& renderer, Vec3 centre, const Camera& camera) {
    const Transform& eye = camera.GetTransform();
    q.sortingLayer = renderer.SortingLayerValue();
    q.sortingOrder = renderer.SortingOrder();
    // Depth along the view direction, not straight-line distance: things on a plane parallel to
    // the screen tie, wherever they stand on it, and can then be grouped by key.
    q.distance = glm::dot(centre - eye.Position(), eye.Forward());
    q.sequence = static_cast<int>(translucent_.size());
    translucent_.push_back(q);
}

void GlRenderer::DrawCamera(Scene& scene, const Camera& camera, const Material* sky) {
    Clear(camera, sky);
    Gather(scene, camera);
    const Mat4& viewProjection = camera.ViewProjectionMatrix();
    // The reversed view direction serves as the eye direction for every vertex, so highlights and
    // rims do not vary with an object's place on screen.
    DrawOpaque(viewProjection, sky, -camera.GetTransform().Forward());
    // Steps 3 to 5 blend over the scene and write no depth.
    gl_.DepthMask(GL_FALSE);
    gl_.Enable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.Disable(GL_CULL_FACE);  // flipped sprites and discs seen from below still show
    // The depth test is still on from DrawOpaque, so opaque objects hide these layers. Among
    // themselves only drawing order counts: shadows lie under the translucent objects, particles
    // over them.
    DrawContactShadows(viewProjection);
    DrawTranslucent(viewProjection);
    DrawParticles(scene, camera, viewProjection);
    // The next camera's depth clear would do nothing with depth writes off.
    gl_.DepthMask(GL_TRUE);
    gl_.UseProgram(0);
}

// Runs anew for each camera, because layer mask, frustum and sorting distance all depend on it.
void GlRenderer::Gather(Scene& scene, const Camera& camera) {
    const Frustum frustum = Frustum::FromCamera(camera);
    opaque_.clear();
    translucent_.clear();
    shadows_.Clear();
    meshRenderers_.clear();
    scene.FindObjectsOfType(meshRenderers_);
    for (const MeshRenderer* r : meshRenderers_)
        if (r->IsActiveAndEnabled() && Sees(camera, r->Owner()) && frustum.Intersects(r->WorldBounds()))
            QueueMesh(*r, camera);
    spriteRenderers_.clear();
    scene.FindObjectsOfType(spriteRenderers_);
    for (const SpriteRenderer* r : spriteRenderers_)
        if (r->IsActiveAndEnabled() && r->GetSprite() && Sees(camera, r->Owner()) &&
            frustum.Intersects(r->WorldBounds()))
            QueueSprite(*r, camera);

    // Alike opaque meshes next to each other (drawing order does not matter under the depth test).
    const auto keyOrder = [](const Queued& a, const Queued& b) {
        if (a.key.mesh != b.key.mesh) return a.key.mesh < b.key.mesh;
        if (a.key.texture != b.key.texture) return a.key.texture < b.key.texture;
        if (a.key.lit != b.key.lit) return a.key.lit < b.key.lit;
        // std::sort is not stable, so the queue position settles ties and keeps the order the same
        // from frame to frame.
        return a.sequence < b.sequence;
    };
    std::sort(opaque_.begin(), opaque_.end(), keyOrder);
    // Translucent: sorting layer, order, then far to near; alike neighbours still share a batch.
    std::sort(translucent_.begin(), translucent_.end(), [&](const Queued& a, const Queued& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        // At equal distance mesh and texture come before queue order, which favours batching.
        // Overlapping sprites on one plane therefore need different sorting orders for a chosen
        // stacking.
        return keyOrder(a, b);
    });
}

void GlRenderer::DrawOpaque(const Mat4& viewProjection, const Material* sky, Vec3 toEye) {
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    // Our meshes wind outward faces counter-clockwise in a right-handed sense; the camera's space is
    // left-handed, which turns them clockwise on screen.
    gl_.FrontFace(GL_CW);
    solidBatches_.Clear();
    batches_.Clear();
    // Untextured meshes draw first, so their depth can already hide textured ones. They suit the
    // solid program because an opaque mesh's fill is either left at its default or set to Glossy,
    // never to a cut.
    for (const Queued& q : opaque_)
        (q.key.texture == 0 ? solidBatches_ : batches_).Add(q.key, q.instance);
    if (!solidBatches_.Empty()) {
        Use(solid_, viewProjection);
        SetLighting(solid_, sky, toEye);
        solidBatches_.Draw(gl_, meshes_, solid_.batch, stats_);
    }
    Use(instanced_, viewProjection);
    // Set even when no textured mesh is queued: DrawTranslucent uses this program for lit
    // translucent meshes without setting the lighting itself, and relies on the values staying in
    // the program.
    SetLighting(instanced_, sky, toEye);
    batches_.Draw(gl_, meshes_, instanced_.batch, stats_);
}

void GlRenderer::DrawContactShadows(const Mat4& viewProjection) {
    if (shadows_.Batches().Empty()) return;
    Use(shapes_, viewProjection);
    shadows_.Batches().Draw(gl_, meshes_, shapes_.batch, stats_);
}

void GlRenderer::DrawTranslucent(const Mat4& viewProjection) {
    // Runs of rounded sprites take the soft-shapes program, the rest the general one.
    for (std::size_t i = 0; i < translucent_.size();) {
        // Going back to front, a change of program must end the batch: plain, plain, rounded,
        // plain makes three runs. Merging the plain ones would break the blending order. Each run
        // takes at least one entry, so the loop always advances.
        const bool shaped = translucent_[i].shaped;
        batches_.Clear();
        for (; i < translucent_.size() && translucent_[i].shaped == shaped; ++i)
            batches_.Add(translucent_[i].key, translucent_[i].instance);
        const InstancedProgram& program = shaped ? shapes_ : instanced_;
        Use(program, viewProjection);
        batches_.Draw(gl_, meshes_, program.batch, stats_);
    }
}

void GlRenderer::DrawParticles(Scene& scene, const Camera& camera, const Mat4& viewProjection) {
    particles_.Gather(scene, camera);
    if (particles_.Empty()) return;
    Use(shapes_, viewProjection);
    particles_.Draw(gl_, meshes_, shapes_.batch, stats_);
}

// Maps (0, 0) to (-1, -1) and (width, height) to (1, 1); on an 800-pixel width, x = 400 lands at
// 0.
Mat4 GlRenderer::PixelProjection(int width, int height) noexcept {
    return glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
}

// Sets all the state it needs, so it does not depend on DrawCamera having run just before. An
// empty batch returns without touching GL. Blending stays on and culling off afterwards; only
// depth writes and the program are reset.
void GlRenderer::DrawOver(InstanceBatches& batches, const Mat4& viewProjection, bool depthTest,
                          DrawStats& stats) {
    if (batches.Empty()) return;
    Use(shapes_, viewProjection);
    if (depthTest) {
        gl_.Enable(GL_DEPTH_TEST);
        gl_.DepthFunc(GL_LEQUAL);
    } else {
        gl_.Disable(GL_DEPTH_TEST);
    }
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batches.Draw(gl_, meshes_, shapes_.batch, stats);
    gl_.DepthMask(GL_TRUE);
    gl_.UseProgram(0);
}

void GlRenderer::ReadPixels(int width, int height, std::vector<unsigned char>& rgba) const {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    // Rows must be packed without padding to match `row`: an alignment of 8 would stretch a
    // 3-pixel row from 12 to 16 bytes and overrun the buffer.
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL gives the bottom row first.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = rgba.data() + row * static_cast<std::size_t>(y);
        unsigned char* b = rgba.data() + row * static_cast<std::size_t>(height - 1 - y);
        std::swap_ranges(a, a + row, b);
    }
}

}  // namespace Orrery::Sdl
