#pragma once
// Failures inside a per-frame callback: the exception goes on unchanged (callers still catch it by its
// type), and the place it came from is recorded with it: the object's path in the scene and its component
// type (or the service's type) and the callback, for the message the player and the log get.

#include <string>

#include "engine/core/Object.h"

namespace Orrery::Engine {

/// "Root/Level/Ball (Orrery.Source.ActorBall)" for a component, the type name for any other object.
std::string ObjectPath(const Object& object);

/// Called from a catch block: records `object` and `callback` for the exception in flight (unless a
/// nested callback recorded it first) and rethrows it.
[[noreturn]] void RethrowTickFailure(const Object& object, const char* callback);

/// The same for a tick target that may not be an Object (a plain ITick).
template <class T>
[[noreturn]] void RethrowTickFailureOf(const T& target, const char* callback) {
    if (const auto* object = dynamic_cast<const Object*>(&target)) RethrowTickFailure(*object, callback);
    throw;
}

/// Called from a catch block: "<object path>: <callback>" when the exception being handled left a frame
/// callback, else "".
std::string TickFailurePlace();

}  // namespace Orrery::Engine
