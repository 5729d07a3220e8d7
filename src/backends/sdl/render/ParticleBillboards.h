#pragma once
// The particles of every live emitter a camera sees, as camera-facing soft discs: one instance per
// particle, alpha-blended emitters in one batch and additive ones in another, so all the particles of a
// frame cost at most two draw calls. Drawn after the translucent meshes, tested against the scene's
// depth and writing none. Buffers keep their capacity: steady frames allocate nothing.

#include <vector>

#include "backends/sdl/render/InstanceBatches.h"

namespace Orrery::Engine {
class Camera;
class ParticleEmitter;
class Scene;
}  // namespace Orrery::Engine

namespace Orrery::Sdl {

class ParticleBillboards {
  public:
    /// Gathers the particles of `scene`'s live emitters on layers `camera` sees.
    void Gather(Engine::Scene& scene, const Engine::Camera& camera);
    bool Empty() const noexcept { return blended_.Empty() && additive_.Empty(); }
    /// Draws them with the instanced program in use, leaving blending on and depth writes off.
    void Draw(const GlApi& gl, const GpuMeshes& meshes, const InstanceBatches::Uniforms& uniforms,
              Engine::DrawStats& stats);

  private:
    std::vector<Engine::ParticleEmitter*> emitters_;
    InstanceBatches blended_, additive_;
};

}  // namespace Orrery::Sdl
