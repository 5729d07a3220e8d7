/*
 * Mirrors the scene's 2D bodies and colliders into a physics world and brings the results back.
 * Adding a component creates its counterpart and records the transform version it was described
 * from. Before a step or point query, SyncToWorld pushes components whose version has changed, or
 * whose layer has for colliders; after a step, SyncFromWorld writes moved bodies into their
 * transforms. The synced fields tell the system's own writes from outside ones, so both directions
 * must refresh them.
 */
#include "engine/physics/Physics2DSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/ComponentList.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

using PhysicsInternal::NearestBodyInWorld;
using PhysicsInternal::ReattachAll;

namespace {

constexpr float MinSize = 1e-4f;  // a collider scaled to nothing keeps a tiny shape

/// The turn of a rotation in the x, y plane: the angle of its right axis, in degrees.
float PlaneAngle(Quat rotation) noexcept {
    const Vec3 right = rotation * Math::Right;
    return std::atan2(right.y, right.x) * Math::Rad2Deg;
}

// Positive degrees turn counterclockwise: (1, 0) by 90 gives about (0, 1).
Vec2 Rotated(Vec2 v, float degrees) noexcept {
    const float c = std::cos(degrees * Math::Deg2Rad);
    const float s = std::sin(degrees * Math::Deg2Rad);
    return Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

// Floats are compared exactly, so even a tiny change in these fields counts as a difference.
bool SameDesc(const ColliderDesc2D& a, const ColliderDesc2D& b) noexcept {
    return a.shape == b.shape && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.offset == b.offset && a.angle == b.angle && a.trigger == b.trigger && a.layer == b.layer;
}

}  // namespace

Physics2DSystem::Physics2DSystem(Scene& scene)
    : SceneSystem(scene),
      bodies_(&Rigidbody2D::system_, &Rigidbody2D::id_, &Rigidbody2D::slot_),
      colliders_(&Collider2D::system_, &Collider2D::id_, &Collider2D::slot_) {
    bodies_.list.reserve(64);
    colliders_.list.reserve(64);
}

Physics2DSystem::~Physics2DSystem() {
    // A component destroyed later would call Remove through system_, so the links must go before
    // the system does.
    bodies_.UnlinkAll();
    colliders_.UnlinkAll();
}

Physics2DSystem& Physics2DSystem::Of(Scene& scene) {
    return scene.System<Physics2DSystem>();
}

Collider2D* Physics2DSystem::ColliderOf(Collider2DId id) const noexcept {
    return colliders_.Find(id);
}

Rigidbody2D* Physics2DSystem::BodyOf(Body2DId id) const noexcept {
    return bodies_.Find(id);
}

// ---- describing components to the world ---------------------------------------------------------

namespace {

BodyDesc2D Describe(const Rigidbody2D& body) {
    const Transform& t = body.GetTransform();
    BodyDesc2D d;
    d.type = body.GetBodyType();
    d.position = Vec2(t.Position());
    d.angle = PlaneAngle(t.Rotation());
    d.gravityScale = body.GravityScale();
    return d;
}

/// The collider's shape scaled by its object's scale, posed relative to its body (or the world).
ColliderDesc2D Describe(const Collider2D& c, ColliderDesc2D d, const Rigidbody2D* body) {
    const Transform& t = c.GetTransform();
    // A mirrored object has a negative scale, but sizes need its magnitude.
    const Vec3 s = glm::abs(t.LossyScale());
    // A box scales per axis. Otherwise the larger of x and y counts: radius 0.5 at scale (2, 3)
    // becomes 1.5.
    if (d.shape == ColliderShape2D::Box)
        d.halfExtents = glm::max(d.halfExtents * Vec2(s), Vec2(MinSize));
    else
        d.radius = std::max(d.radius * std::max(s.x, s.y), MinSize);
    const Vec2 center(t.TransformPoint(Vec3(c.Offset(), 0.0f)));
    const float angle = PlaneAngle(t.Rotation());
    if (body) {
        const Transform& bt = body->GetTransform();
        const float bodyAngle = PlaneAngle(bt.Rotation());
        // Turning back by the body's angle expresses the distance in the body's frame: a centre 1
        // to the right of a body turned by 90 degrees lands at about (0, -1).
        d.offset = Rotated(center - Vec2(bt.Position()), -bodyAngle);
        d.angle = angle - bodyAngle;
    } else {
        d.offset = center;
        d.angle = angle;
    }
    d.trigger = c.IsTrigger();
    d.layer = c.Owner().Layer();
    return d;
}

}  // namespace

// ---- registration -------------------------------------------------------------------------------

void Physics2DSystem::Add(Rigidbody2D& body) {
    if (body.system_) return;
    const BodyDesc2D desc = Describe(body);
    bodies_.Add(*this, body, world_.CreateBody(desc));
    body.syncedVersion_ = body.GetTransform().WorldVersion();
    body.syncedPosition_ = desc.position;
    // Read back from the world instead of taken from desc, because SyncFromWorld compares it
    // exactly with what the world returns.
    body.syncedAngle_ = world_.Angle(body.id_);
    // Comes last because the search for a collider's body accepts only bodies already in the
    // world, and this one may now be the nearest.
    ReattachColliders(body.Owner());
}

void Physics2DSystem::Remove(Rigidbody2D& body) noexcept {
    bodies_.Remove(*this, body, [this](Body2DId id) {
        if (world_.Exists(id)) world_.DestroyBody(id);
    });
}

void Physics2DSystem::Add(Collider2D& collider) {
    if (collider.system_) return;
    // only a body that is in the world carries colliders
    Rigidbody2D* body = NearestBodyInWorld(collider.Owner(), &Rigidbody2D::system_);
    // Kept so that later syncs describe the collider relative to the same body.
    collider.body_ = body;
    const ColliderDesc2D desc = Describe(collider, collider.Shape(), body);
    // With an empty body id the collider stands alone, and its offset and angle are world values.
    colliders_.Add(*this, collider, world_.CreateCollider(desc, body ? body->id_ : Body2DId{}));
    collider.syncedLayer_ = desc.layer;
    collider.syncedVersion_ = collider.GetTransform().WorldVersion();
}

void Physics2DSystem::Remove(Collider2D& collider) noexcept {
    const bool removed = colliders_.Remove(*this, collider, [this](Collider2DId id) {
        if (world_.Exists(id)) world_.DestroyCollider(id);
    });
    if (removed) collider.body_.Reset();
}

void Physics2DSystem::ReattachColliders(SceneObject& root) {
    ReattachAll(*this, root, scratch_, &Collider2D::system_);
}

// ---- stepping -----------------------------------------------------------------------------------

void Physics2DSystem::SyncCollider(Collider2D& c) {
    const std::uint64_t version = c.GetTransform().WorldVersion();
    const int layer = c.Owner().Layer();
    // ShapeChanged zeroes syncedVersion_ to get past this test.
    if (version == c.syncedVersion_ && layer == c.syncedLayer_) return;
    const ColliderDesc2D d = Describe(c, c.Shape(), c.body_.Get());
    // A collider that moved together with its body has a new version but can have the same
    // relative pose, so the world is updated only on a real difference.
    if (!SameDesc(d, world_.Desc(c.id_))) world_.SetDesc(c.id_, d);
    c.syncedLayer_ = layer;
    c.syncedVersion_ = version;
}

void Physics2DSystem::SyncToWorld() {
    for (Rigidbody2D* b : bodies_.list) {
        const Transform& t = b->GetTransform();
        const std::uint64_t version = t.WorldVersion();
        // Poses written by SyncFromWorld have their version recorded there, so they are not pushed
        // back here.
        if (version == b->syncedVersion_) continue;
        const Vec2 position(t.Position());
        world_.SetPose(b->id_, position, PlaneAngle(t.Rotation()));
        b->syncedVersion_ = version;
        b->syncedPosition_ = position;
        b->syncedAngle_ = world_.Angle(b->id_);
    }
    for (Collider2D* c : colliders_.list)
        SyncCollider(*c);
}

void Physics2DSystem::SyncFromWorld() {
    for (Rigidbody2D* b : bodies_.list) {
        const Vec2 p = world_.Position(b->id_);
        const float angle = world_.Angle(b->id_);
        // A body the step did not move is skipped, which leaves its transform untouched.
        if (p == b->syncedPosition_ && angle == b->syncedAngle_) continue;
        Transform& t = b->GetTransform();
        // The world's turn is applied about the world z axis, so a tilt of the object is kept.
        const float turn = angle - b->syncedAngle_;
        // Only the change since the last sync is applied: from 30 to 45 degrees, the object turns
        // by 15. Without a turn the rotation passes through unaltered.
        const Quat rotation =
            turn != 0.0f ? glm::angleAxis(turn * Math::Deg2Rad, Math::Forward) * t.Rotation() : t.Rotation();
        // The world knows only x and y, so z is carried over from the transform.
        t.SetPositionAndRotation(Vec3(p, t.Position().z), rotation);
        b->syncedPosition_ = p;
        b->syncedAngle_ = angle;
        // Read after the write, or the next SyncToWorld would take this pose for an outside
        // change.
        b->syncedVersion_ = t.WorldVersion();
    }
    // Colliders carried by bodies moved with them: their world pose changed, their pose on the body did not.
    for (Collider2D* c : colliders_.list)
        if (c->body_.Get()) c->syncedVersion_ = c->GetTransform().WorldVersion();
}

void Physics2DSystem::Run(FramePhase phase, float dt) {
    if (phase != FramePhase::PhysicsStep) return;
    // The order matters: the step must start from the current transforms, and its results reach
    // them only through the final sync.
    SyncToWorld();
    world_.Step(dt);
    SyncFromWorld();
}

// ---- queries ------------------------------------------------------------------------------------

Collider2D* Physics2DSystem::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    // Makes objects moved since the last step count at their present place.
    SyncToWorld();
    const auto hit = world_.OverlapPoint(point, layerMask);
    return hit ? ColliderOf(*hit) : nullptr;
}

}  // namespace Orrery::Engine
