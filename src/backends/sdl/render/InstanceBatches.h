#pragma once
// Instanced drawing: every mesh, sprite, UI image and glyph becomes one instance (a model matrix, a
// colour, a texture rectangle and fill parameters); consecutive instances that share a mesh, a texture
// and a shading form one batch, drawn with one instanced call. A pass adds its instances in drawing
// order (sorted so that alike ones sit together), uploads them once and draws the batches. Buffers keep
// their capacity from frame to frame: a steady scene allocates nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "backends/sdl/gl/GlApi.h"
#include "backends/sdl/render/MeshGeometry.h"
#include "engine/core/Math.h"
#include "engine/render/DrawStats.h"

namespace Orrery::Sdl {

/// How an image is cut by its fill amount (the fragment shader discards what lies outside). The modes
/// after Radial are looks of the same shader rather than cuts: Footprint fades a quad's alpha from its
/// inner part to its edge (contact shadows, particles), Glossy adds a highlight and a rim to a lit mesh,
/// Rounded cuts a rectangle's corners and RoundedShadow draws the soft shadow of such a rectangle.
enum class FillMode : int {
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    Radial = 3,
    Footprint = 4,
    Glossy = 5,
    Rounded = 6,
    RoundedShadow = 7,
};

/// One drawn thing, laid out as the vertex shader's per-instance attributes.
struct Instance {
    Engine::Mat4 model{1.0f};
    Engine::Vec4 color{1.0f};
    /// Texture rectangle: uv = xy + meshUv * zw.
    Engine::Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    /// (mode, amount 0..1, origin, clockwise 0/1); see FillMode. Origin: for horizontal 0 = left,
    /// 1 = right; vertical 0 = bottom, 1 = top; radial the start angle in quarter turns from the top.
    Engine::Vec4 fill{0.0f};
};

/// What instances of one batch share.
struct BatchKey {
    Engine::MeshKind mesh = Engine::MeshKind::Quad;
    /// GL texture, 0 for none.
    GLuint texture = 0;
    bool lit = false;
    /// Texture's alpha only, colour from the instance (glyphs).
    bool alphaTexture = false;

    friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

/// The GPU copies of the built-in meshes and the shared per-instance buffer.
class GpuMeshes {
  public:
    explicit GpuMeshes(const GlApi& gl);
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        int triangles = 0;
    };
    const Mesh& Get(Engine::MeshKind kind) const noexcept { return meshes_[static_cast<std::size_t>(kind)]; }
    GLuint InstanceBuffer() const noexcept { return instanceBuffer_; }

  private:
    const GlApi* gl_;
    std::array<Mesh, MeshKindCount> meshes_{};
    GLuint instanceBuffer_ = 0;
};

class InstanceBatches {
  public:
    void Clear() noexcept {
        instances_.clear();
        batches_.clear();
    }
    /// Appends an instance; it joins the last batch when the key matches.
    void Add(const BatchKey& key, const Instance& instance);
    bool Empty() const noexcept { return instances_.empty(); }

    /// Uniform locations of the program the batches are drawn with.
    struct Uniforms {
        GLint textured = -1, lit = -1, alphaTexture = -1;
    };
    /// Uploads the instances and draws every batch with the program in use, counting into `stats`.
    void Draw(const GlApi& gl, const GpuMeshes& meshes, const Uniforms& uniforms, Engine::DrawStats& stats);

  private:
    struct Batch {
        BatchKey key;
        int first = 0;
        int count = 0;
    };
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
};

}  // namespace Orrery::Sdl
