// PhysicsWorld2D on Box2D. Each body is a b2Body; each collider one fixture on its body, or on a static
// holder body of its own when it has none. A disabled collider has no fixture. Fixture user data holds
// the collider slot; layers are filtered by a contact filter, since Box2D's own filter has 16 bits only.

#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/SlotTable.h"
#include "engine/physics/internal/PhysicsChecks.h"

namespace Orrery::Engine {

using PhysicsInternal::Lookup;
using PhysicsInternal::Positive;

namespace {

b2Vec2 ToB2(Vec2 v) noexcept {
    return {v.x, v.y};
}
Vec2 ToVec2(const b2Vec2& v) noexcept {
    return {v.x, v.y};
}

// Static shares the final return, which also serves as the result for a value outside the enum.
b2BodyType ToB2(BodyType type) noexcept {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            break;
    }
    return b2_staticBody;
}

constexpr const char* Owner = "PhysicsWorld2D";

[[noreturn]] void Fail(const char* where, const std::string& what) {
    PhysicsInternal::Fail(Owner, where, what);
}

// The b2World owns the b2Body and the record only points to it. Slots in `colliders` and the
// `body` field of each collider record must agree.
struct BodyRecord2D {
    BodyDesc2D desc;
    b2Body* body = nullptr;
    std::vector<std::uint32_t> colliders;
    // True exactly while the slot is in pendingMoves, which keeps it from being queued twice.
    bool movePending = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec2 movePosition{0.0f};
    // In degrees, as passed to MoveRotation; Step converts it.
    float moveAngle = 0.0f;
    /// A kinematic body's velocity while a move borrows it.
    b2Vec2 ownVelocity{0.0f, 0.0f};
};

// Either `body` names a slot or `holder` is set, never both. The fixture sits on whichever of the
// two applies and is null while the collider is disabled.
struct ColliderRecord2D {
    ColliderDesc2D desc;
    std::uint32_t body = NoSlot;
    /// The static body carrying a collider that has no body of its own.
    b2Body* holder = nullptr;
    b2Fixture* fixture = nullptr;
};

// Shifts the slot by one so that slot 0 is stored as 1 and differs from Box2D's default user data
// of 0. DataSlot takes the one off again.
std::uintptr_t SlotData(std::uint32_t slot) noexcept {
    return static_cast<std::uintptr_t>(slot) + 1u;
}
std::uint32_t DataSlot(std::uintptr_t data) noexcept {
    return static_cast<std::uint32_t>(data - 1u);
}

}  // namespace

// The state is its own contact filter, and the b2World keeps a plain pointer to it. It must
// therefore stay at one address, which holds because it is allocated once behind state_.
struct PhysicsWorld2D::State final : b2ContactFilter {
    explicit State(const PhysicsSettings2D& s) : settings(s), world(ToB2(s.gravity)) {
        world.SetContactFilter(this);
    }

    // Replaces Box2D's default test completely, so category bits, mask bits and groups play no
    // part. Both fixtures need a valid slot in their user data, which AddFixture provides.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const int la = colliders.At(DataSlot(a->GetUserData().pointer)).desc.layer;
        const int lb = colliders.At(DataSlot(b->GetUserData().pointer)).desc.layer;
        return matrix.Collides(la, lb);
    }

    BodyRecord2D& BodyAt(Body2DId id, const char* where) { return Lookup(bodies, id, Owner, where, "body"); }
    const BodyRecord2D& BodyAt(Body2DId id, const char* where) const {
        return const_cast<State*>(this)->BodyAt(id, where);
    }
    ColliderRecord2D& ColliderAt(Collider2DId id, const char* where) {
        return Lookup(colliders, id, Owner, where, "collider");
    }
    const ColliderRecord2D& ColliderAt(Collider2DId id, const char* where) const {
        return const_cast<State*>(this)->ColliderAt(id, where);
    }

    void QueueMove(BodyRecord2D& b, std::uint32_t slot) {
        // MovePosition and MoveRotation before the same step share one entry; the second call only
        // adds its target to the record.
        if (b.movePending) return;
        b.movePending = true;
        pendingMoves.push_back(slot);
    }

    // Follows the record as it is now, so a fixture must be removed before `body` or `holder`
    // changes, or it would be looked for on the wrong b2Body.
    b2Body* Carrier(const ColliderRecord2D& c) const noexcept {
        return c.body == NoSlot ? c.holder : bodies.At(c.body).body;
    }

    void AddFixture(std::uint32_t slot) {
        ColliderRecord2D& c = colliders.At(slot);
        // Makes the call harmless for a disabled collider or one that already has its fixture, so
        // callers need not test first.
        if (!c.desc.enabled || c.fixture) return;
        // Shapes on the stack are enough, because CreateFixture clones the one it is given.
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        if (c.desc.shape == ColliderShape2D::Box) {
            // Offset and angle become part of the shape's vertices, relative to the carrying body.
            // A later change of either needs a new fixture.
            box.SetAsBox(c.desc.halfExtents.x, c.desc.halfExtents.y, ToB2(c.desc.offset),
                         c.desc.angle * Math::Deg2Rad);
            def.shape = &box;
        } else {
            circle.m_p = ToB2(c.desc.offset);
            circle.m_radius = c.desc.radius;
            def.shape = &circle;
        }
        // When the density is above 0, Box2D works out the body's mass anew as the fixture is
        // added.
        def.density = c.desc.density;
        def.friction = c.desc.friction;
        def.restitution = c.desc.restitution;
        def.isSensor = c.desc.trigger;
        def.userData.pointer = SlotData(slot);
        c.fixture = Carrier(c)->CreateFixture(&def);
    }

    void RemoveFixture(std::uint32_t slot) {
        ColliderRecord2D& c = colliders.At(slot);
        if (!c.fixture) return;
        Carrier(c)->DestroyFixture(c.fixture);
        // Box2D frees the fixture, and AddFixture takes a non-null pointer to mean that one
        // exists.
        c.fixture = nullptr;
    }

    PhysicsSettings2D settings;
    LayerCollisionMatrix matrix;
    b2World world;
    SlotTable<BodyRecord2D> bodies;
    SlotTable<ColliderRecord2D> colliders;
    std::vector<std::uint32_t> pendingMoves;
    std::uint64_t stepCount = 0;
};

PhysicsWorld2D::PhysicsWorld2D(const PhysicsSettings2D& settings)
    : state_(std::make_unique<State>(settings)) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;

// ---- bodies ----------------------------------------------------------------------------------------

Body2DId PhysicsWorld2D::CreateBody(const BodyDesc2D& desc) {
    State& s = *state_;
    b2BodyDef def;
    def.type = ToB2(desc.type);
    def.position = ToB2(desc.position);
    // The public interface uses degrees and Box2D radians; every angle is converted where it
    // crosses over.
    def.angle = desc.angle * Math::Deg2Rad;
    def.gravityScale = desc.gravityScale;
    def.linearVelocity = ToB2(desc.linearVelocity);
    def.fixedRotation = desc.fixedRotation;
    BodyRecord2D record;
    // The pose and velocity in this copy stay as they were at creation. Current values are read
    // from the b2Body.
    record.desc = desc;
    record.body = s.world.CreateBody(&def);
    const std::uint32_t slot = s.bodies.Insert(std::move(record));
    return Body2DId{slot, s.bodies.Generation(slot)};
}

void PhysicsWorld2D::DestroyBody(Body2DId id) {
    State& s = *state_;
    BodyRecord2D& b = s.BodyAt(id, "DestroyBody");
    const b2Transform pose = b.body->GetTransform();
    for (std::uint32_t slot : b.colliders) {
        ColliderRecord2D& c = s.colliders.At(slot);
        // Must come before `body` is cleared, since Carrier finds the fixture's b2Body through it.
        s.RemoveFixture(slot);
        // The collider keeps its world pose on a static holder of its own.
        c.body = NoSlot;
        // A default b2BodyDef is static. The holder takes the body's pose, not the collider's,
        // because the fixture still applies the offset: with an unrotated body at (10, 0) and
        // offset (1, 0), the holder is at (10, 0) and the shape at (11, 0).
        b2BodyDef def;
        def.position = pose.p;
        def.angle = pose.q.GetAngle();
        c.holder = s.world.CreateBody(&def);
        // Does nothing for a disabled collider, but its holder exists all the same, so it can be
        // enabled later.
        s.AddFixture(slot);
    }
    s.world.DestroyBody(b.body);
    // Step reads the record of every queued slot, so an erased body must not remain in the queue.
    std::erase(s.pendingMoves, id.index);
    s.bodies.Erase(id.index);
}

bool PhysicsWorld2D::Exists(Body2DId id) const noexcept {
    return state_->bodies.Find(id.index, id.generation) != nullptr;
}

BodyType PhysicsWorld2D::Type(Body2DId id) const {
    return state_->BodyAt(id, "Type").desc.type;
}

void PhysicsWorld2D::SetType(Body2DId id, BodyType type) {
    BodyRecord2D& b = state_->BodyAt(id, "SetType");
    b.desc.type = type;
    // A move already queued stays queued. Step asks for the type when it runs, so the move is
    // applied by the rules of the new one.
    b.body->SetType(ToB2(type));
}

Vec2 PhysicsWorld2D::Position(Body2DId id) const {
    return ToVec2(state_->BodyAt(id, "Position").body->GetPosition());
}

float PhysicsWorld2D::Angle(Body2DId id) const {
    return state_->BodyAt(id, "Angle").body->GetAngle() * Math::Rad2Deg;
}

void PhysicsWorld2D::SetPose(Body2DId id, Vec2 position, float angleDegrees) {
    BodyRecord2D& b = state_->BodyAt(id, "SetPose");
    b.body->SetTransform(ToB2(position), angleDegrees * Math::Deg2Rad);
    // SetTransform does not wake a body, and one that slept on the ground would hang in the air at
    // its new place.
    b.body->SetAwake(true);
}

void PhysicsWorld2D::MovePosition(Body2DId id, Vec2 position) {
    BodyRecord2D& b = state_->BodyAt(id, "MovePosition");
    b.movePosition = position;
    b.hasMovePosition = true;
    state_->QueueMove(b, id.index);
}

void PhysicsWorld2D::MoveRotation(Body2DId id, float angleDegrees) {
    BodyRecord2D& b = state_->BodyAt(id, "MoveRotation");
    b.moveAngle = angleDegrees;
    b.hasMoveRotation = true;
    state_->QueueMove(b, id.index);
}

float PhysicsWorld2D::GravityScale(Body2DId id) const {
    return state_->BodyAt(id, "GravityScale").desc.gravityScale;
}

void PhysicsWorld2D::SetGravityScale(Body2DId id, float scale) {
    BodyRecord2D& b = state_->BodyAt(id, "SetGravityScale");
    b.desc.gravityScale = scale;
    b.body->SetGravityScale(scale);
    // A sleeping body would not respond to the new scale.
    b.body->SetAwake(true);
}

Vec2 PhysicsWorld2D::LinearVelocity(Body2DId id) const {
    return ToVec2(state_->BodyAt(id, "LinearVelocity").body->GetLinearVelocity());
}

void PhysicsWorld2D::SetLinearVelocity(Body2DId id, Vec2 velocity) {
    BodyRecord2D& b = state_->BodyAt(id, "SetLinearVelocity");
    b.body->SetLinearVelocity(ToB2(velocity));
    // Box2D wakes the body itself only for a velocity other than zero; this covers zero too. A
    // static body ignores the velocity.
    b.body->SetAwake(true);
}

// ---- colliders -------------------------------------------------------------------------------------

namespace {
// Checks only the sizes of the chosen shape, and the layer for both. It runs before any Box2D
// object is made or removed.
void CheckDesc(const ColliderDesc2D& desc, const char* where) {
    if (desc.shape == ColliderShape2D::Box &&
        (!Positive(desc.halfExtents.x) || !Positive(desc.halfExtents.y)))
        Fail(where, "box half extents must both be above 0");
    if (desc.shape == ColliderShape2D::Circle && !Positive(desc.radius))
        Fail(where, "circle radius " + std::to_string(desc.radius) + " is not above 0");
    PhysicsInternal::CheckLayer(desc.layer, Owner, where);
}
}  // namespace

Collider2DId PhysicsWorld2D::CreateCollider(const ColliderDesc2D& desc, Body2DId body) {
    State& s = *state_;
    CheckDesc(desc, "CreateCollider");
    ColliderRecord2D record;
    record.desc = desc;
    if (body.Valid()) {
        // Called for its check alone: it throws for a body that no longer exists, before a slot is
        // taken.
        s.BodyAt(body, "CreateCollider");
        record.body = body.index;
    } else {
        // The holder is static and sits at the origin without rotation, so the collider's offset
        // and angle act as its world pose.
        b2BodyDef def;
        record.holder = s.world.CreateBody(&def);
    }
    const std::uint32_t slot = s.colliders.Insert(record);
    if (body.Valid()) s.bodies.At(body.index).colliders.push_back(slot);
    s.AddFixture(slot);
    return Collider2DId{slot, s.colliders.Generation(slot)};
}

void PhysicsWorld2D::DestroyCollider(Collider2DId id) {
    State& s = *state_;
    ColliderRecord2D& c = s.ColliderAt(id, "DestroyCollider");
    // The fixture goes first, while its carrier is still there; the holder, if any, has no other
    // use and follows.
    s.RemoveFixture(id.index);
    if (c.holder) s.world.DestroyBody(c.holder);
    if (c.body != NoSlot) std::erase(s.bodies.At(c.body).colliders, id.index);
    s.colliders.Erase(id.index);
}

bool PhysicsWorld2D::Exists(Collider2DId id) const noexcept {
    return state_->colliders.Find(id.index, id.generation) != nullptr;
}

Body2DId PhysicsWorld2D::Body(Collider2DId id) const {
    const State& s = *state_;
    const ColliderRecord2D& c = s.ColliderAt(id, "Body");
    if (c.body == NoSlot) return {};
    return Body2DId{c.body, s.bodies.Generation(c.body)};
}

const ColliderDesc2D& PhysicsWorld2D::Desc(Collider2DId id) const {
    return state_->ColliderAt(id, "Desc").desc;
}

void PhysicsWorld2D::SetDesc(Collider2DId id, const ColliderDesc2D& desc) {
    State& s = *state_;
    ColliderRecord2D& c = s.ColliderAt(id, "SetDesc");
    CheckDesc(desc, "SetDesc");
    // Box2D fixtures cannot change shape: the fixture is made anew (from Box2D's pooled blocks).
    s.RemoveFixture(id.index);
    // Whether the collider is enabled survives the change, and desc.enabled of the argument is
    // ignored. Only SetEnabled switches it.
    const bool enabled = c.desc.enabled;
    c.desc = desc;
    c.desc.enabled = enabled;
    s.AddFixture(id.index);
}

bool PhysicsWorld2D::Enabled(Collider2DId id) const {
    return state_->ColliderAt(id, "Enabled").desc.enabled;
}

void PhysicsWorld2D::SetEnabled(Collider2DId id, bool enabled) {
    State& s = *state_;
    ColliderRecord2D& c = s.ColliderAt(id, "SetEnabled");
    // Set before AddFixture, which returns at once for a disabled collider. Repeating a call
    // changes nothing, as both helpers look at the fixture first.
    c.desc.enabled = enabled;
    if (enabled)
        s.AddFixture(id.index);
    else
        s.RemoveFixture(id.index);
}

// ---- layers, stepping, queries ---------------------------------------------------------------------

const LayerCollisionMatrix& PhysicsWorld2D::LayerMatrix() const noexcept {
    return state_->matrix;
}

void PhysicsWorld2D::SetLayersCollide(int a, int b, bool collide) {
    State& s = *state_;
    s.matrix.SetCollides(a, b, collide);
    // Refilter makes Box2D ask ShouldCollide again for contacts it already has. Disabled colliders
    // have no fixture to refilter and meet the new matrix when they get one.
    for (std::uint32_t i = 0; i < s.colliders.Size(); ++i)
        if (s.colliders.Alive(i) && s.colliders.At(i).fixture) s.colliders.At(i).fixture->Refilter();
}

void PhysicsWorld2D::Step(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f)
        throw EngineError("PhysicsWorld2D::Step: step length " + std::to_string(dt) +
                          " is not a positive number");
    State& s = *state_;
    // Slot order makes the result independent of the order in which the moves were queued.
    std::sort(s.pendingMoves.begin(), s.pendingMoves.end());
    // The queued pose of a body; what is not queued stays as it is.
    auto target = [](const BodyRecord2D& b) {
        const b2Body& body = *b.body;
        return b2Transform(b.hasMovePosition ? ToB2(b.movePosition) : body.GetPosition(),
                           b2Rot(b.hasMoveRotation ? b.moveAngle * Math::Deg2Rad : body.GetAngle()));
    };
    // Kinematic bodies keep their own velocities, given back after the step.
    for (std::uint32_t slot : s.pendingMoves) {
        BodyRecord2D& b = s.bodies.At(slot);
        b2Body& body = *b.body;
        const b2Transform to = target(b);
        // Static bodies are placed before the step, so contacts are found at the new pose. Dynamic
        // ones match neither branch and are placed after it.
        if (body.GetType() == b2_staticBody) {
            body.SetTransform(to.p, to.q.GetAngle());
        } else if (body.GetType() == b2_kinematicBody) {
            b.ownVelocity = body.GetLinearVelocity();
            // The velocity that covers the distance in exactly one step, so bodies in the way are
            // pushed and not jumped over: from x = 2 to x = 3 with dt = 0.02 it is 50 units per
            // second.
            body.SetLinearVelocity((1.0f / dt) * (to.p - body.GetPosition()));
            // the shorter way round
            const float turn = std::remainder(to.q.GetAngle() - body.GetAngle(), 2.0f * Math::Pi);
            body.SetAngularVelocity(turn / dt);
            body.SetAwake(true);
        }
    }
    s.world.Step(dt, s.settings.velocityIterations, s.settings.positionIterations);
    for (std::uint32_t slot : s.pendingMoves) {
        BodyRecord2D& b = s.bodies.At(slot);
        b2Body& body = *b.body;
        const b2Transform to = target(b);
        // Taken from moveAngle and not from the b2Rot, whose angle is limited to one turn. A
        // target of 450 degrees is thus kept and not turned into 90.
        const float angle = b.hasMoveRotation ? b.moveAngle * Math::Deg2Rad : body.GetAngle();
        if (body.GetType() == b2_kinematicBody) {
            // Puts the body exactly on its target, since rounding and Box2D's limit on travel per
            // step can leave it short.
            body.SetTransform(to.p, angle);
            body.SetLinearVelocity(b.ownVelocity);
            body.SetAngularVelocity(0.0f);
        } else if (body.GetType() == b2_dynamicBody) {
            // The velocity from the step is kept; only the pose is replaced.
            body.SetTransform(to.p, angle);
            body.SetAwake(true);
        }
        // Cleared for static bodies as well, together with the queue below. A flag left set would
        // keep QueueMove from ever queueing the body again.
        b.movePending = b.hasMovePosition = b.hasMoveRotation = false;
    }
    s.pendingMoves.clear();
    ++s.stepCount;
}

std::uint64_t PhysicsWorld2D::StepCount() const noexcept {
    return state_->stepCount;
}

std::optional<Collider2DId> PhysicsWorld2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) const {
    const State& s = *state_;
    struct Query final : b2QueryCallback {
        const State& state;
        b2Vec2 p;
        std::uint32_t mask;
        // The lowest slot wins, so the answer does not depend on the order in which Box2D's tree
        // reports fixtures. This relies on NoSlot being greater than any slot in use.
        std::uint32_t best = NoSlot;
        Query(const State& st, b2Vec2 at, std::uint32_t m) : state(st), p(at), mask(m) {}
        bool ReportFixture(b2Fixture* fixture) override {
            const std::uint32_t slot = DataSlot(fixture->GetUserData().pointer);
            const int layer = state.colliders.At(slot).desc.layer;
            // The tree only compares bounding boxes, so TestPoint decides whether the point is in
            // the shape. Layer 3 corresponds to mask bit 8. Triggers count too; disabled colliders
            // have no fixture and cannot be found.
            if ((mask & (1u << static_cast<unsigned>(layer))) != 0 && fixture->TestPoint(p))
                best = std::min(best, slot);
            // Returning true continues the query, which is needed to see every candidate before
            // the lowest is known.
            return true;
        }
    } query(s, ToB2(point), layerMask);
    b2AABB box;
    box.lowerBound = ToB2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(point) + b2Vec2(1e-4f, 1e-4f);
    s.world.QueryAABB(&query, box);
    if (query.best == NoSlot) return std::nullopt;
    return Collider2DId{query.best, s.colliders.Generation(query.best)};
}

}  // namespace Orrery::Engine
