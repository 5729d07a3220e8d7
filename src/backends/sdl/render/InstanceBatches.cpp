/*
 * Turns lists of instances into instanced OpenGL draws. The GpuMeshes constructor builds each mesh
 * kind into its own vertex array and creates one instance buffer for them all. Add works on the
 * CPU alone, opening a batch when the key changes; Draw then uploads the whole list and walks the
 * batches in the order they were added. Draw neither clears the list nor selects a program, so the
 * caller clears before refilling and puts the program in use first.
 */
#include "backends/sdl/render/InstanceBatches.h"

#include <cstddef>

namespace Orrery::Sdl {

namespace {

// Attribute locations shared with the shaders (see GlShaders.h).
constexpr GLuint PositionAttribute = 0, NormalAttribute = 1, UvAttribute = 2;
constexpr GLuint ModelAttribute = 3;  // four columns: 3..6
constexpr GLuint ColorAttribute = 7, UvRectAttribute = 8, FillAttribute = 9;

}  // namespace

GpuMeshes::GpuMeshes(const GlApi& gl) : gl_(&gl) {
    gl.GenBuffers(1, &instanceBuffer_);
    for (int k = 0; k < MeshKindCount; ++k) {
        const MeshGeometry geometry = MeshGeometry::Build(static_cast<Engine::MeshKind>(k));
        Mesh& m = meshes_[static_cast<std::size_t>(k)];
        m.indexCount = static_cast<GLsizei>(geometry.indices.size());
        m.triangles = geometry.TriangleCount();
        gl.GenVertexArrays(1, &m.vao);
        gl.BindVertexArray(m.vao);
        gl.GenBuffers(1, &m.vertices);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vertices);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
                      geometry.vertices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        gl.EnableVertexAttribArray(PositionAttribute);
        gl.VertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        gl.EnableVertexAttribArray(NormalAttribute);
        gl.VertexAttribPointer(NormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        gl.EnableVertexAttribArray(UvAttribute);
        gl.VertexAttribPointer(UvAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        gl.GenBuffers(1, &m.indices);
        // The vertex array bound above records this index buffer, which is why Draw binds the
        // array alone and passes a null index offset.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)),
                      geometry.indices.data(), GL_STATIC_DRAW);
        // Locations 3 to 9 advance once per instance instead of once per vertex. Their pointers
        // are left to Draw, since they depend on where each batch starts.
        for (GLuint a = ModelAttribute; a <= FillAttribute; ++a) {
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribDivisor(a, 1);
        }
    }
    gl.BindVertexArray(0);
}

// Deletes through the stored pointer, so the GlApi must outlive this object and the GL context
// must still be current.
GpuMeshes::~GpuMeshes() {
    for (Mesh& m : meshes_) {
        gl_->DeleteVertexArrays(1, &m.vao);
        gl_->DeleteBuffers(1, &m.vertices);
        gl_->DeleteBuffers(1, &m.indices);
    }
    gl_->DeleteBuffers(1, &instanceBuffer_);
}

void InstanceBatches::Add(const BatchKey& key, const Instance& instance) {
    // The new batch starts at the current instance count, so this has to run before the push
    // below. Keys A, A, B, A give batches (first 0, count 2), (2, 1) and (3, 1): equal keys that
    // are apart do not merge.
    if (batches_.empty() || !(batches_.back().key == key))
        batches_.push_back({key, static_cast<int>(instances_.size()), 0});
    ++batches_.back().count;
    instances_.push_back(instance);
}

void InstanceBatches::Draw(const GlApi& gl, const GpuMeshes& meshes, const Uniforms& uniforms,
                           Engine::DrawStats& stats) {
    if (instances_.empty()) return;
    // This binding is not part of a vertex array, so it survives the switches in the loop, and
    // each VertexAttribPointer call there captures it.
    gl.BindBuffer(GL_ARRAY_BUFFER, meshes.InstanceBuffer());
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                  instances_.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    GLuint boundTexture = 0;
    // -1 equals neither 0 nor 1, so the first batch sets all three uniforms and later ones set
    // just what changed.
    int textured = -1, lit = -1, alpha = -1;
    for (const Batch& b : batches_) {
        const GpuMeshes::Mesh& mesh = meshes.Get(b.key.mesh);
        gl.BindVertexArray(mesh.vao);
        // The draw call takes no starting instance, so the attribute pointers move instead: a
        // batch with first = 2 reads from byte 2 * sizeof(Instance).
        const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(Instance);
        auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        for (GLuint c = 0; c < 4; ++c)
            gl.VertexAttribPointer(ModelAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                                   at(offsetof(Instance, model) + c * sizeof(Engine::Vec4)));
        gl.VertexAttribPointer(ColorAttribute, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
        gl.VertexAttribPointer(UvRectAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                               at(offsetof(Instance, uvRect)));
        gl.VertexAttribPointer(FillAttribute, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, fill)));

        const int wantTextured = b.key.texture != 0 ? 1 : 0;
        if (wantTextured != textured) gl.Uniform1i(uniforms.textured, textured = wantTextured);
        if (static_cast<int>(b.key.lit) != lit) gl.Uniform1i(uniforms.lit, lit = b.key.lit ? 1 : 0);
        if (static_cast<int>(b.key.alphaTexture) != alpha)
            gl.Uniform1i(uniforms.alphaTexture, alpha = b.key.alphaTexture ? 1 : 0);
        // An untextured batch leaves the previous texture bound, so the sequence A, none, A binds
        // A once.
        if (b.key.texture != 0 && b.key.texture != boundTexture)
            gl.BindTexture(GL_TEXTURE_2D, boundTexture = b.key.texture);

        gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
        ++stats.drawCalls;
        stats.triangles += mesh.triangles * b.count;
        stats.instances += b.count;
        if (b.key.mesh == Engine::MeshKind::Sphere) stats.spheres += b.count;
    }
    gl.BindVertexArray(0);
}

}  // namespace Orrery::Sdl
