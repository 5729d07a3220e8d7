/*
 * Simulates particles on the CPU in one vector. Update turns the rate into whole emissions, moves
 * every particle, the newly emitted included, and then removes the expired ones. Positions and
 * velocities are in world space, so particles already born do not follow the emitter when it
 * moves. A particle stores just its motion and age; SizeAt and ColorAt work out its look from the
 * age.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ChangeStamp.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(ParticleEmitter, "Orrery.Engine.ParticleEmitter") {
    type.Field("rate", &ParticleEmitter::rate);
    type.Field("burst", &ParticleEmitter::burst);
    type.Field("lifetime", &ParticleEmitter::lifetime);
    type.Field("speed", &ParticleEmitter::speed);
    type.Field("spread", &ParticleEmitter::spread);
    type.Field("startSize", &ParticleEmitter::startSize);
    type.Field("endSize", &ParticleEmitter::endSize);
    type.Field("startColor", &ParticleEmitter::startColor);
    type.Field("endColor", &ParticleEmitter::endColor);
    type.Field("gravity", &ParticleEmitter::gravity);
    type.Field("swirlRadius", &ParticleEmitter::swirlRadius);
    type.Field("additive", &ParticleEmitter::additive);
    type.Field("maxParticles", &ParticleEmitter::maxParticles);
    type.Field("emitting", &ParticleEmitter::emitting);
}

void ParticleEmitter::OnEnable() {
    // A negative limit is raised to 0 first, since cast to an unsigned size it would become
    // enormous.
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

float ParticleEmitter::Random() noexcept {
    // xorshift32: the same emitter makes the same particles run after run.
    seed_ ^= seed_ << 13;
    // The state must never be 0, because shifts and xors would keep it there for good.
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result can reach 0 but never
    // 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Emit(int count) {
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    const Quat rotation = t.Rotation();
    // Spread is the angle from up to the edge of the cone, so 180 covers the whole sphere. Without
    // the cap the cosine would rise again and larger values would narrow the cone.
    const float cosSpread = std::cos(std::min(spread, 180.0f) * Math::Deg2Rad);
    const std::size_t room = static_cast<std::size_t>(std::max(0, maxParticles));
    // Once the limit is reached the rest of the count is dropped, not kept for later.
    for (int i = 0; i < count && particles_.size() < room; ++i) {
        // A swirling emitter ignores spread. In both modes the speed varies between 0.6 and 1
        // times the set value.
        if (swirlRadius > 0.0f) {
            // On the ring, moving along it.
            const float angle = Random() * 2.0f * Math::Pi;
            const Vec3 out = rotation * Vec3(std::cos(angle), 0.0f, std::sin(angle));
            const Vec3 along = rotation * Vec3(-std::sin(angle), 0.0f, std::cos(angle));
            particles_.push_back(
                {origin + out * swirlRadius, along * speed * (0.6f + 0.4f * Random()), 0.0f});
            continue;
        }
        // A direction evenly spread over the cap of the cone around up.
        const float y = 1.0f - Random() * (1.0f - cosSpread);
        // Equal steps in height cover equal areas of a sphere, which is why y is drawn evenly: a
        // spread of 60 degrees gives y from 0.5 to 1. The max keeps rounding from passing a
        // negative number to the square root.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float angle = Random() * 2.0f * Math::Pi;
        const Vec3 direction = rotation * Vec3(ring * std::cos(angle), y, ring * std::sin(angle));
        particles_.push_back({origin, direction * speed * (0.6f + 0.4f * Random()), 0.0f});
    }
    if (count > 0) ChangeStamp::Next();
}

void ParticleEmitter::Clear() noexcept {
    if (!particles_.empty()) ChangeStamp::Next();
    particles_.clear();
}

void ParticleEmitter::Update(float dt) {
    if (emitting && rate > 0.0f) {
        // The fraction is carried over so that slow rates still emit. At rate 10 and dt 0.25 the
        // first update owes 2.5 and emits 2; the second owes 3 and emits 3.
        owed_ += rate * dt;
        const int whole = static_cast<int>(owed_);
        owed_ -= static_cast<float>(whole);
        Emit(whole);
    }
    // An idle emitter returns before the change stamp is touched.
    if (particles_.empty()) return;
    if (swirlRadius > 0.0f) Swirl(dt);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so each move already includes this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // The dead go; order among the living does not matter (they blend alike), so swap-remove.
    for (std::size_t i = 0; i < particles_.size();) {
        // After a swap the index stays put, because the particle moved into this place has not
        // been tested yet. With a lifetime of 0 or less, particles go in their first update.
        if (particles_[i].age >= lifetime) {
            particles_[i] = particles_.back();
            particles_.pop_back();
        } else {
            ++i;
        }
    }
    ChangeStamp::Next();
}

void ParticleEmitter::Swirl(float dt) noexcept {
    // Turning the sideways velocity by speed / radius per second keeps a particle on its circle around
    // the axis it was born on; the part along the axis is left to gravity.
    const Vec3 axis = GetTransform().Rotation() * Math::Up;
    for (Particle& p : particles_) {
        const Vec3 along = axis * glm::dot(p.velocity, axis);
        const Vec3 side = p.velocity - along;
        const float speedSide = glm::length(side);
        // A particle moving purely along the axis has no circle to follow.
        if (speedSide <= 0.0f) continue;
        // An angle in radians: sideways speed 2 at radius 0.5 over 0.1 seconds turns by 0.4. The
        // rotation below keeps the sideways speed, since side is perpendicular to the axis.
        const float turn = speedSide / swirlRadius * dt;
        // side × axis points from the particle towards the axis.
        p.velocity = along + side * std::cos(turn) + glm::cross(side, axis) * std::sin(turn);
    }
}

float ParticleEmitter::SizeAt(const Particle& p) const noexcept {
    // Without a positive lifetime the end size is used, which avoids dividing by zero. Going from
    // size 1 to 0 over 2 seconds, age 0.5 gives t = 0.25 and size 0.75.
    const float t = lifetime > 0.0f ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

Color ParticleEmitter::ColorAt(const Particle& p) const noexcept {
    // The same fraction as in SizeAt, so colour, alpha and size change in step.
    const float t = lifetime > 0.0f ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    return Color{
        startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
        startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

}  // namespace Orrery::Engine
