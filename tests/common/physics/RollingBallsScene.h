#pragma once
// A physics scene shared by tests and benchmarks: balls on a floor inside four walls, with sphere
// triggers scattered over the floor. Balls either roll (dynamic, gravity) or are driven the way the
// game drives its balls (kinematic, moved by velocity × dt each step, bouncing off walls and balls on
// collision enter). The layout comes from a fixed seed, so every build of the scene is the same.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace Orrery::Testing {

struct RollingBallsScene {
    static constexpr int BallLayer = 1;
    static constexpr int FloorLayer = 2;
    static constexpr int WallLayer = 3;
    static constexpr int TriggerLayer = 4;

    struct Ball {
        Engine::Vec3 position{0.0f};
        Engine::Vec3 velocity{0.0f};
    };
    struct Wall {
        Engine::Vec3 center{0.0f};
        Engine::Vec3 halfExtents{0.5f};
    };
    struct Trigger {
        Engine::Vec3 center{0.0f};
        float radius = 1.0f;
    };

    float ballRadius = 0.25f;
    float wallRestitution = 1.0f;
    float ballRestitution = 0.9f;
    /// Half the width of the square floor inside the walls.
    float halfSize = 0.0f;
    std::vector<Ball> balls;
    std::vector<Wall> walls;
    std::vector<Trigger> triggers;
};

/// `ballCount` balls on a grid 1.5 units apart, each with a horizontal speed of 1 to 3 units per second.
inline RollingBallsScene MakeRollingBallsScene(int ballCount, int triggerCount = 20,
                                               std::uint32_t seed = 12345u) {
    RollingBallsScene scene;
    std::uint32_t state = seed;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(ballCount)))));
    const float spacing = 1.5f;
    scene.halfSize = 0.5f * spacing * static_cast<float>(perRow) + 1.0f;
    for (int i = 0; i < ballCount; ++i) {
        const int row = i / perRow, column = i % perRow;
        const float x = -scene.halfSize + 1.0f + spacing * (0.5f + static_cast<float>(column));
        const float z = -scene.halfSize + 1.0f + spacing * (0.5f + static_cast<float>(row));
        const float angle = next() * 2.0f * Engine::Math::Pi;
        const float speed = 1.0f + 2.0f * next();
        scene.balls.push_back(
            {{x, scene.ballRadius, z}, {std::cos(angle) * speed, 0.0f, std::sin(angle) * speed}});
    }
    const float h = scene.halfSize;
    const float t = 0.25f;
    scene.walls = {{{h + t, 0.5f, 0.0f}, {t, 0.5f, h + 2 * t}},
                   {{-h - t, 0.5f, 0.0f}, {t, 0.5f, h + 2 * t}},
                   {{0.0f, 0.5f, h + t}, {h, 0.5f, t}},
                   {{0.0f, 0.5f, -h - t}, {h, 0.5f, t}}};
    for (int i = 0; i < triggerCount; ++i)
        scene.triggers.push_back(
            {{(2.0f * next() - 1.0f) * (h - 1.0f), 0.5f, (2.0f * next() - 1.0f) * (h - 1.0f)}, 1.0f});
    return scene;
}

/// Ids of a scene built into a PhysicsWorld.
struct RollingBallsWorld {
    Engine::ColliderId floor;
    std::vector<Engine::ColliderId> walls;
    std::vector<Engine::ColliderId> triggers;
    std::vector<Engine::BodyId> balls;
    std::vector<Engine::ColliderId> ballColliders;
    /// Velocities of the driven balls (the first `drivenCount`), as the game keeps them.
    std::vector<Engine::Vec3> drivenVelocity;
};

/// Builds the scene: a plane floor, static walls, static triggers, and balls of which the first
/// `drivenCount` are kinematic and driven by DriveBalls, the others dynamic and rolling.
inline RollingBallsWorld BuildRollingBallsWorld(Engine::PhysicsWorld& world, const RollingBallsScene& scene,
                                                int drivenCount = 0) {
    using namespace Engine;
    using S = RollingBallsScene;
    RollingBallsWorld built;
    ColliderDesc floor = ColliderDesc::Plane();
    floor.layer = S::FloorLayer;
    built.floor = world.CreateCollider(floor);
    for (const S::Wall& w : scene.walls) {
        ColliderDesc d = ColliderDesc::Box(w.halfExtents);
        d.localPosition = w.center;
        d.layer = S::WallLayer;
        d.restitution = scene.wallRestitution;
        built.walls.push_back(world.CreateCollider(d));
    }
    for (const S::Trigger& t : scene.triggers) {
        ColliderDesc d = ColliderDesc::Sphere(t.radius);
        d.localPosition = t.center;
        d.layer = S::TriggerLayer;
        d.trigger = true;
        built.triggers.push_back(world.CreateCollider(d));
    }
    for (std::size_t i = 0; i < scene.balls.size(); ++i) {
        const bool driven = static_cast<int>(i) < drivenCount;
        BodyDesc b;
        b.type = driven ? BodyType::Kinematic : BodyType::Dynamic;
        b.position = scene.balls[i].position;
        b.linearVelocity = driven ? Vec3(0.0f) : scene.balls[i].velocity;
        const BodyId body = world.CreateBody(b);
        ColliderDesc d = ColliderDesc::Sphere(scene.ballRadius);
        d.layer = S::BallLayer;
        d.restitution = scene.ballRestitution;
        built.balls.push_back(body);
        built.ballColliders.push_back(world.CreateCollider(d, body));
        if (driven) built.drivenVelocity.push_back(scene.balls[i].velocity * 2.0f);
    }
    return built;
}

/// One step of the game's ball driving: bounce the driven balls off whatever wall or ball they started
/// touching in the last step (speed kept, motion flattened), then queue each one's move by velocity × dt.
inline void DriveBalls(Engine::PhysicsWorld& world, RollingBallsWorld& built, float dt) {
    using namespace Engine;
    for (const CollisionEvent& e : world.CollisionEnters()) {
        if (e.other == built.floor) continue;
        std::size_t ball = 0;
        while (ball < built.drivenVelocity.size() && built.ballColliders[ball] != e.collider)
            ++ball;
        if (ball == built.drivenVelocity.size()) continue;
        const auto contacts = world.Contacts(e);
        if (contacts.empty()) continue;
        Vec3& v = built.drivenVelocity[ball];
        Vec3 r = Math::Reflect(v, contacts[0].normal);
        r.y = 0.0f;
        v = Math::Normalized(r) * glm::length(v);
    }
    for (std::size_t i = 0; i < built.drivenVelocity.size(); ++i)
        world.MovePosition(built.balls[i], world.Position(built.balls[i]) + built.drivenVelocity[i] * dt);
}

}  // namespace Orrery::Testing
