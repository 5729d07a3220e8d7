#pragma once
// What behaviours implement to hear about contacts and trigger overlaps of the colliders on their
// object (or on the colliders of the rigid body on their object). Delivered after each physics step,
// to active and enabled behaviours only.

#include <span>

#include "engine/physics/PhysicsEvents.h"

namespace Orrery::Engine {

class Collider;
class Rigidbody;
class SceneObject;

/// A solid contact that started in the last physics step, seen from one side. Transient.
struct Collision {
    /// This side's collider.
    Collider* thisCollider = nullptr;
    /// The collider that was hit, its body (nullptr for a static collider) and its object.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    SceneObject* gameObject = nullptr;
    /// Points with normals pointing from the other collider towards this one, deepest first.
    std::span<const ContactPoint> contacts;
};

class ICollisionHandler {
  public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& collision) = 0;
};

class ITriggerHandler {
  public:
    virtual ~ITriggerHandler() = default;
    /// `other` started overlapping a trigger of this object (or this object's collider entered `other`).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace Orrery::Engine
