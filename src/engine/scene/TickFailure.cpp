/*
 * Remembers where the latest callback exception came from, in one shared record matched by
 * exception pointer, so the place can be looked up in a later catch block.
 */
#include "engine/scene/TickFailure.h"

#include <exception>

#include "engine/core/Reflection.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

namespace {
struct Record {
    std::exception_ptr exception;
    std::string place;
};
Record& Last() {
    static Record record;
    return record;
}
}  // namespace

// Walks up from the component's transform, putting each name in front: "Ball" becomes
// "Level/Ball", then "Root/Level/Ball".
std::string ObjectPath(const Object& object) {
    const auto* component = dynamic_cast<const Component*>(&object);
    if (!component) return object.ToString();
    std::string path;
    for (const Transform* t = &component->GetTransform(); t; t = t->Parent())
        path = path.empty() ? t->Owner().Name() : t->Owner().Name() + "/" + path;
    return path + " (" + std::string(object.Type().Name()) + ")";
}

void RethrowTickFailure(const Object& object, const char* callback) {
    std::exception_ptr current = std::current_exception();
    Record& last = Last();
    // The same exception passing through an outer callback compares equal, so the innermost place
    // is kept.
    if (last.exception != current) {
        last.exception = current;
        last.place = ObjectPath(object) + ": " + callback;
    }
    std::rethrow_exception(current);
}

// Comparing with the exception being handled keeps an older record from being reported for an
// unrelated failure.
std::string TickFailurePlace() {
    const Record& last = Last();
    return last.exception && last.exception == std::current_exception() ? last.place : std::string();
}

}  // namespace Orrery::Engine
