#pragma once
// Internal: the checks and messages both physics worlds use for bad ids and bad values.

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsIds.h"

namespace Orrery::Engine::PhysicsInternal {

/// "index:generation", the form ids take in messages.
template <class Tag>
std::string IdText(PhysicsId<Tag> id) {
    return std::to_string(id.index) + ":" + std::to_string(id.generation);
}

/// Throws EngineError "<owner>::<where>: <what>".
[[noreturn]] inline void Fail(const char* owner, const char* where, const std::string& what) {
    throw EngineError(std::string(owner) + "::" + where + ": " + what);
}

inline bool Positive(float v) noexcept {
    return std::isfinite(v) && v > 0.0f;
}

inline void CheckLayer(int layer, const char* owner, const char* where) {
    if (layer < 0 || layer >= LayerCollisionMatrix::LayerCount)
        Fail(owner, where, "physics layer " + std::to_string(layer) + " is out of range 0..31");
}

/// Throws EngineError "<owner>::<where>: <kind> <id> does not exist".
template <class Tag>
[[noreturn]] [[gnu::noinline]] void FailMissing(PhysicsId<Tag> id, const char* owner, const char* where,
                                                const char* kind) {
    Fail(owner, where, std::string(kind) + " " + IdText(id) + " does not exist");
}

/// The live record an id names in `table`, or EngineError "<owner>::<where>: <kind> <id> does not exist".
/// Small enough to inline where the lookups are hot (a ball makes a few every step).
template <class Table, class Tag>
auto& Lookup(Table& table, PhysicsId<Tag> id, const char* owner, const char* where, const char* kind) {
    auto* record = table.Find(id.index, id.generation);
    if (!record) [[unlikely]]
        FailMissing(id, owner, where, kind);
    return *record;
}

}  // namespace Orrery::Engine::PhysicsInternal
