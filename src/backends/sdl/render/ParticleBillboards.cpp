/*
 * Turns live particles into camera-facing quads and draws them in two blending passes. Gather
 * rebuilds both lists from the scene, sorting emitters by their additive flag, and Draw submits
 * the blended list before the additive one. Gather has to run again whenever the camera or the
 * particles change, because the camera's rotation is baked into each model matrix.
 */
#include "backends/sdl/render/ParticleBillboards.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Sdl {

using namespace Orrery::Engine;

void ParticleBillboards::Gather(Scene& scene, const Camera& camera) {
    blended_.Clear();
    additive_.Clear();
    emitters_.clear();
    scene.FindObjectsOfType(emitters_);
    // Facing the camera: the unit quad faces -Z, which the camera's rotation turns towards the eye.
    const Mat4 facing = glm::mat4_cast(camera.GetTransform().Rotation());
    // One untextured, unlit key serves every particle, so each list stays a single batch.
    BatchKey key;
    key.mesh = MeshKind::Quad;
    for (const ParticleEmitter* e : emitters_) {
        if (!e->IsActiveAndEnabled() || e->Particles().empty()) continue;
        // The mask holds one bit per layer: layer 3 is seen when bit value 8 is set.
        if ((camera.CullingMask() & (1u << static_cast<unsigned>(e->Owner().Layer()))) == 0) continue;
        InstanceBatches& batches = e->additive ? additive_ : blended_;
        for (const ParticleEmitter::Particle& p : e->Particles()) {
            Instance instance;
            const float size = e->SizeAt(p);
            // The scale below is multiplied on the right, so a vertex is sized first, then turned,
            // then moved to the particle.
            instance.model = glm::translate(Mat4(1.0f), p.position) * facing;
            instance.model = glm::scale(instance.model, Vec3(size, size, 1.0f));
            const Color c = e->ColorAt(p);
            instance.color = Vec4(c.r, c.g, c.b, c.a);
            instance.fill = Vec4(static_cast<float>(FillMode::Footprint), 0.0f, 0.0f, 0.0f);
            batches.Add(key, instance);
        }
    }
}

void ParticleBillboards::Draw(const GlApi& gl, const GpuMeshes& meshes,
                              const InstanceBatches::Uniforms& uniforms, DrawStats& stats) {
    if (blended_.Empty() && additive_.Empty()) return;
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blended_.Draw(gl, meshes, uniforms, stats);
    // Adds colour scaled by its alpha and leaves the target's own alpha as it was.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    additive_.Draw(gl, meshes, uniforms, stats);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace Orrery::Sdl
