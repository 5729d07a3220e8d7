#pragma once
// A pool of short-lived particles in world space: emitted at a steady rate and in bursts from the
// object's position, each flying out at `speed` within `spread` degrees of the object's up axis (360 for
// every direction), pulled by `gravity`, and growing or shrinking and changing colour from birth to
// death over `lifetime`. With a `swirlRadius` they circle the up axis instead (see there). Drawn by the
// renderer as camera-facing soft discs, alpha-blended or additive.
// The pool holds `maxParticles` and is allocated when the emitter is first enabled: emitting and
// updating never allocate. Particles are stepped with the scaled frame time; while any is alive every
// frame counts as a change to draw.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class ParticleEmitter : public Behaviour {
    ORRERY_TYPE(ParticleEmitter, Behaviour)

  public:
    ParticleEmitter() { ReceiveUpdates(true, false); }

    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        /// Seconds since birth; the particle dies at `lifetime`.
        float age = 0.0f;
    };

    /// Particles per second while emitting (0 for bursts only).
    float rate = 0.0f;
    /// Particles emitted at once by Play().
    int burst = 12;
    /// Seconds a particle lives.
    float lifetime = 0.6f;
    /// World units per second at birth.
    float speed = 2.0f;
    /// Cone half-angle around the up axis, degrees; 180 or more sends particles every way.
    float spread = 180.0f;
    /// Diameter in world units at birth and at death.
    float startSize = 0.3f;
    float endSize = 0.0f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// World units per second squared, added to the velocity (negative y falls).
    Vec3 gravity{0.0f};
    /// Above 0: a swirl. Particles are born on a ring of this radius around the up axis, moving along it
    /// at `speed`, and keep circling the axis (their sideways velocity turns with them) while `gravity`
    /// along the axis lifts or drops them, so they spiral. 0: they fly out within `spread`.
    float swirlRadius = 0.0f;
    /// Light adds (glows) rather than covers.
    bool additive = true;
    /// The pool's size; emission beyond it is dropped.
    int maxParticles = 64;
    /// Emitting continuously at `rate`.
    bool emitting = false;

    /// Emits `burst` particles now.
    void Play() { Emit(burst); }
    /// Emits `count` particles now (as many as the pool has room for).
    void Emit(int count);
    /// Removes every particle.
    void Clear() noexcept;

    /// The live particles (transient, do not keep).
    const std::vector<Particle>& Particles() const noexcept { return particles_; }
    /// Size and colour of a particle at its age.
    float SizeAt(const Particle& p) const noexcept;
    Color ColorAt(const Particle& p) const noexcept;

  protected:
    void OnEnable() override;
    void Update(float dt) override;

  private:
    float Random() noexcept;
    /// Turns the particles' velocities about the up axis for a swirl.
    void Swirl(float dt) noexcept;

    std::vector<Particle> particles_;
    float owed_ = 0.0f;  // fractional particles of the rate carried to the next frame
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace Orrery::Engine
