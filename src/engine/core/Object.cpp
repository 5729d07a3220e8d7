/*
 * Gives live objects numbered slots in one process-wide table, so that weak handles can detect a
 * target that is gone. The constructor claims a slot and copies its generation; Unregister, which
 * the destructor also calls, empties the slot and raises the generation, so a Lookup with the old
 * pair returns null. The remaining functions build the text of the errors thrown for dead handles
 * and missing defaults.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"

namespace Orrery::Engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: it means "unset"
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
    std::int32_t nextInstanceId = 1;
};
Registry& TheRegistry() {
    // Built on first use, so objects constructed by static initialisers elsewhere find the table
    // ready.
    static Registry registry;
    return registry;
}
}  // namespace

Object::Object() noexcept {
    Registry& r = TheRegistry();
    if (!r.free.empty()) {
        slot_ = r.free.back();
        r.free.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    // Taken only after the push_back above, which may move the slots.
    Slot& s = r.slots[slot_];
    s.object = this;
    generation_ = s.generation;
    instanceId_ = r.nextInstanceId++;
    ++r.live;
}

Object::~Object() {
    Unregister();
}

void Object::Unregister() noexcept {
    // A second call must stop here, or the slot would enter the free list twice and be shared by
    // two objects.
    if (slot_ == 0) return;
    Registry& r = TheRegistry();
    Slot& s = r.slots[slot_];
    s.object = nullptr;
    // A handle holding slot 5, generation 1 stops matching once the slot is at 2, even after a new
    // object takes slot 5.
    ++s.generation;
    r.free.push_back(slot_);
    --r.live;
    slot_ = 0;
}

Object* ObjectRegistry::Lookup(std::uint32_t slot, std::uint32_t generation) noexcept {
    const Registry& r = TheRegistry();
    if (slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() noexcept {
    return TheRegistry().live;
}

std::string Object::ToString() const {
    return Type().Name();
}

namespace {
/// "field \"name\" of <object> " when `handle` is a reflected field of a live object, else "". Only
/// the error path pays for the search over every live object.
std::string FieldOf(const void* handle) {
    for (const Slot& slot : TheRegistry().slots) {
        if (!slot.object) continue;
        std::string found;
        slot.object->Type().ForEachField(slot.object, [&](const FieldInfo& field, void* self) {
            if (found.empty() && field.Address(self) == handle) found = field.Name();
        });
        if (!found.empty()) return "field \"" + found + "\" of " + slot.object->ToString() + " ";
    }
    return "";
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the release through free.
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}
}  // namespace

void Detail::ThrowDeadHandle(const std::type_info& type, bool unset, const void* handle) {
    throw EngineError("Handle<" + Demangled(type) + ">: " + FieldOf(handle) +
                      (unset ? "dereferenced but never set" : "dereferenced after its target was destroyed"));
}

void Detail::ThrowNoDefault(const std::type_info& type) {
    const std::string name = Demangled(type);
    const std::size_t colons = name.rfind("::");
    const std::string shortName = colons == std::string::npos ? name : name.substr(colons + 2);
    throw EngineError(name + "::Default(): there is no " + shortName +
                      " (none was made, or it was destroyed)");
}

}  // namespace Orrery::Engine
