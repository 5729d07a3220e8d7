#pragma once
// The OpenGL ES 3.0 scene renderer. Per frame, for every live camera of the scene in depth order:
//   1. clear: the scene's sky (RenderSettings: a Sky material's vertical gradient, another material's
//      colour) or the camera's background colour, as its clear flags say;
//   2. opaque meshes, batched by mesh kind, texture and shading: one instanced draw per batch, so a
//      hundred balls of one look are one call (untextured ones with a program that never discards, so
//      that hidden fragments fail the depth test before they are shaded);
//   3. the contact shadows of opaque meshes whose material casts one (ContactShadows), one call;
//   4. translucent meshes and sprites together, by sorting layer, sorting order, then far to near
//      (rounded plain sprites and their shadows with the soft shapes);
//   5. particles (ParticleBillboards), at most two calls.
// Then the UI canvases are drawn over the scene (UiPass). With a scene scale below 1 the scene (and the
// world-space canvases, which test against its depth) draws into a SceneTarget of that fraction of the
// screen's size, which is stretched over the screen before the other canvases draw at full resolution:
// fewer pixels to shade, text as sharp as ever. Needs a current GL ES 3 context for its whole life;
// everything it creates is released with it.

#include <filesystem>
#include <memory>
#include <vector>

#include "backends/sdl/gl/GlApi.h"
#include "backends/sdl/gl/GlProgram.h"
#include "backends/sdl/render/ContactShadows.h"
#include "backends/sdl/render/GlShaders.h"
#include "backends/sdl/render/InstanceBatches.h"
#include "backends/sdl/render/ParticleBillboards.h"
#include "backends/sdl/render/TextureCache.h"
#include "engine/render/ISceneRenderer.h"

namespace Orrery::Engine {
class Camera;
class Material;
class Renderer;
class MeshRenderer;
class SpriteRenderer;
}  // namespace Orrery::Engine

namespace Orrery::Sdl {

class FontLibrary;
class SceneTarget;
class UiPass;

class GlRenderer final : public Engine::ISceneRenderer {
  public:
    /// Loads the GL entry points of the current context and builds the programs and meshes.
    /// `assetsRoot`: the folder texture paths are relative to. Throws EngineError when the context
    /// lacks an entry point or a shader fails.
    /// `fonts` (the labels' faces) must outlive the renderer.
    GlRenderer(std::filesystem::path assetsRoot, FontLibrary& fonts);
    ~GlRenderer() override;

    void Render(Engine::Scene& scene, int width, int height) override;
    /// The fraction of the screen's resolution the scene draws at (the UI draws at the full one);
    /// clamped to (0, 1], 1 by default: every pixel.
    void SetSceneScale(float scale) noexcept;
    float SceneScale() const noexcept { return sceneScale_; }
    /// Loads every image and font the scene's renderers, images and labels name, inactive objects
    /// included, so that a missing file stops start-up (ContentError naming it) rather than a later frame.
    void Preload(const Engine::Scene& scene);
    const Engine::DrawStats& Stats() const noexcept override { return stats_; }

    /// The frame drawn so far (call before the buffers are swapped): RGBA, `width` × `height`, rows
    /// from the top.
    void ReadPixels(int width, int height, std::vector<unsigned char>& rgba) const;

    const GlApi& Gl() const noexcept { return gl_; }
    TextureCache& Textures() noexcept { return textures_; }
    const GpuMeshes& Meshes() const noexcept { return meshes_; }
    /// Draws `batches` over what is drawn, alpha-blended and writing no depth, seen through
    /// `viewProjection`; tested against the scene's depth when `depthTest`. Counts into `stats`.
    void DrawOver(InstanceBatches& batches, const Engine::Mat4& viewProjection, bool depthTest,
                  Engine::DrawStats& stats);
    /// Pixels of a `width` × `height` target ((0, 0) at the bottom left) to clip space.
    static Engine::Mat4 PixelProjection(int width, int height) noexcept;

  private:
    struct Queued {
        BatchKey key;
        Instance instance;
        int sortingLayer = 0;
        int sortingOrder = 0;
        float distance = 0.0f;
        int sequence = 0;
        /// Drawn with the soft shapes (a rounded sprite or its shadow).
        bool shaped = false;
    };

    /// The five steps above for one camera.
    void DrawCamera(Engine::Scene& scene, const Engine::Camera& camera, const Engine::Material* sky);
    /// Step 1.
    void Clear(const Engine::Camera& camera, const Engine::Material* sky);
    /// What the camera sees, queued and sorted for steps 2 to 4.
    void Gather(Engine::Scene& scene, const Engine::Camera& camera);
    /// Step 2, lit from the sun and `sky` towards `toEye`.
    void DrawOpaque(const Engine::Mat4& viewProjection, const Engine::Material* sky, Engine::Vec3 toEye);
    /// Steps 3 to 5, blended over the scene (DrawCamera sets the blending once for them).
    void DrawContactShadows(const Engine::Mat4& viewProjection);
    void DrawTranslucent(const Engine::Mat4& viewProjection);
    void DrawParticles(Engine::Scene& scene, const Engine::Camera& camera,
                       const Engine::Mat4& viewProjection);
    /// A Sky material's gradient, another material's colour.
    void DrawSky(const Engine::Material& sky);
    void DrawSky(Engine::Color top, Engine::Color bottom);
    void QueueMesh(const Engine::MeshRenderer& renderer, const Engine::Camera& camera);
    void QueueSprite(const Engine::SpriteRenderer& renderer, const Engine::Camera& camera);
    /// Into the translucent queue, sorted by the renderer's layer and order, then far to near by `centre`.
    void QueueTranslucent(Queued& q, const Engine::Renderer& renderer, Engine::Vec3 centre,
                          const Engine::Camera& camera);
    /// A program of the instanced family and the locations of what the renderer sets in it.
    struct InstancedProgram {
        InstancedProgram(const GlApi& gl, const char* name, Shaders::FragmentVariant variant);
        GlProgram program;
        InstanceBatches::Uniforms batch;
        GLint viewProjection = -1, toLight = -1, lightColor = -1, ambientTop = -1, ambientBottom = -1,
              toEye = -1;
    };

    /// The sun, the sky's ambient and the eye direction into `p` (in use).
    void SetLighting(const InstancedProgram& p, const Engine::Material* sky,
                     Engine::Vec3 toEye) const noexcept;
    void Use(const InstancedProgram& p, const Engine::Mat4& viewProjection) const noexcept;

    GlApi gl_;
    TextureCache textures_;
    GpuMeshes meshes_;
    InstancedProgram instanced_;
    /// Untextured opaque meshes.
    InstancedProgram solid_;
    /// With the soft shapes: UI, contact shadows, particles.
    InstancedProgram shapes_;
    GlProgram skyProgram_;
    GLuint emptyVao_ = 0;
    GLint skyTop_ = -1, skyBottom_ = -1;

    Engine::DrawStats stats_;
    // Per-frame lists, kept for their capacity.
    std::vector<Engine::Camera*> cameras_;
    std::vector<Engine::MeshRenderer*> meshRenderers_;
    std::vector<Engine::SpriteRenderer*> spriteRenderers_;
    std::vector<Queued> opaque_, translucent_;
    InstanceBatches batches_, solidBatches_;
    ContactShadows shadows_;
    ParticleBillboards particles_;
    FontLibrary* fonts_;
    std::unique_ptr<UiPass> ui_;
    float sceneScale_ = 1.0f;
    /// Made the first time the scene draws scaled.
    std::unique_ptr<SceneTarget> sceneTarget_;
};

}  // namespace Orrery::Sdl
