/*
 * Builds bodies and colliders directly in a PhysicsWorld, without a scene or components, and
 * collects the events it reports. The shape helpers make a description and pass it to one shared
 * function that fills in place, trigger flag and layer. EventLog appends the world's current
 * events under the current step count, so a test calls Record once after each step and inspects
 * the lists when the run is over.
 */
#pragma once
// Small builders for the physics world tests.

#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace Orrery::Testing {

constexpr float Step = 0.02f;

inline Engine::PhysicsSettings NoGravity() {
    Engine::PhysicsSettings s;
    s.gravity = Engine::Vec3(0.0f);
    return s;
}

inline Engine::BodyId AddBody(Engine::PhysicsWorld& w, Engine::BodyType type, Engine::Vec3 position,
                              bool gravity = false) {
    Engine::BodyDesc d;
    d.type = type;
    d.position = position;
    d.useGravity = gravity;
    return w.CreateBody(d);
}

/// Adds `desc` at `position` (local to `body`, or in the world).
inline Engine::ColliderId AddCollider(Engine::PhysicsWorld& w, Engine::ColliderDesc desc, Engine::BodyId body,
                                      Engine::Vec3 position, bool trigger, int layer) {
    // The description is a copy, so the caller's stays as it was; a local position already set in
    // it is overwritten.
    desc.localPosition = position;
    desc.trigger = trigger;
    desc.layer = layer;
    return w.CreateCollider(desc, body);
}

// With the default, empty body id the collider belongs to no body and its position is a world
// position.
inline Engine::ColliderId AddSphere(Engine::PhysicsWorld& w, float radius, Engine::BodyId body = {},
                                    Engine::Vec3 position = Engine::Vec3(0.0f), bool trigger = false,
                                    int layer = 0) {
    return AddCollider(w, Engine::ColliderDesc::Sphere(radius), body, position, trigger, layer);
}

// Takes half sizes, so (1, 1, 1) makes a box 2 units wide.
inline Engine::ColliderId AddBox(Engine::PhysicsWorld& w, Engine::Vec3 halfExtents, Engine::BodyId body = {},
                                 Engine::Vec3 position = Engine::Vec3(0.0f), bool trigger = false,
                                 int layer = 0) {
    return AddCollider(w, Engine::ColliderDesc::Box(halfExtents), body, position, trigger, layer);
}

/// Every event of a run, with the number of the step (from 1) that produced it.
struct EventLog {
    struct Trigger {
        int step;
        Engine::TriggerEvent event;
    };
    struct Collision {
        int step;
        Engine::CollisionEvent event;
        // The log's own copy of the points, so they can still be read after the world has stepped
        // on.
        std::vector<Engine::ContactPoint> contacts;
    };
    std::vector<Trigger> enters;
    std::vector<Trigger> exits;
    std::vector<Collision> collisions;

    void Record(const Engine::PhysicsWorld& w) {
        // Stamps whatever the world holds now, so a second call before the next step would log the
        // same events again.
        const int step = static_cast<int>(w.StepCount());
        for (const auto& e : w.TriggerEnters())
            enters.push_back({step, e});
        for (const auto& e : w.TriggerExits())
            exits.push_back({step, e});
        for (const auto& e : w.CollisionEnters()) {
            const auto c = w.Contacts(e);
            collisions.push_back({step, e, {c.begin(), c.end()}});
        }
    }
    bool Empty() const { return enters.empty() && exits.empty() && collisions.empty(); }
    /// Collision events whose own collider is `collider`.
    std::vector<Collision> CollisionsOf(Engine::ColliderId collider) const {
        // Returns copies in recorded order. An event where this collider is only the other side is
        // left out.
        std::vector<Collision> out;
        for (const auto& c : collisions)
            if (c.event.collider == collider) out.push_back(c);
        return out;
    }
};

}  // namespace Orrery::Testing
