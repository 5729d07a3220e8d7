/*
 * Keeps the process-wide table through which weak handles find their objects, and builds the
 * errors thrown when a handle or a class-wide default has no target. Constructing an Object stores
 * its pointer in the table and keeps the slot and generation it got; a handle copies that pair and
 * Lookup resolves it on each access. Unregistering erases the entry, so handles copied earlier
 * resolve to null.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/SlotTable.h"

namespace Orrery::Engine {

namespace {
struct Registry {
    Registry() { objects.Insert(nullptr); }  // slot 0 is never an object's: it means "unset"
    SlotTable<Object*> objects;
    std::int32_t nextInstanceId = 1;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

Object::Object() noexcept {
    Registry& r = TheRegistry();
    slot_ = r.objects.Insert(this);
    generation_ = r.objects.Generation(slot_);
    instanceId_ = r.nextInstanceId++;
}

// Derived destructors have already run here, so handles resolve until this point unless Unregister
// was called earlier.
Object::~Object() {
    Unregister();
}

void Object::Unregister() noexcept {
    if (slot_ == 0) return;
    TheRegistry().objects.Erase(slot_);
    // Zero makes a second call return early, and a handle set from this object afterwards counts
    // as unset.
    slot_ = 0;
}

Object* ObjectRegistry::Lookup(std::uint32_t slot, std::uint32_t generation) noexcept {
    Object* const* object = std::as_const(TheRegistry().objects).Find(slot, generation);
    return object ? *object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() noexcept {
    // Leaves out the null placeholder in slot 0: a count of 4 means 3 objects.
    return TheRegistry().objects.Count() - 1;
}

std::string Object::ToString() const {
    return Type().Name();
}

namespace {
/// "field \"name\" of <object> " when `handle` is a reflected field of a live object, else "". Only
/// the error path pays for the search over every live object.
std::string FieldOf(const void* handle) {
    std::string found, owner;
    TheRegistry().objects.ForEach([&](std::uint32_t, Object* object) {
        // ForEach runs on after a match, so later objects are skipped here, as is the null
        // placeholder.
        if (!object || !found.empty()) return;
        object->Type().ForEachField(object, [&](const FieldInfo& field, void* self) {
            if (found.empty() && field.Address(self) == handle) found = field.Name();
        });
        if (!found.empty()) owner = object->ToString();
    });
    return found.empty() ? "" : "field \"" + found + "\" of " + owner + " ";
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter.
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
    // "Orrery::Engine::Guid" has its last "::" at 14, so the text from 16, "Guid", is the short
    // name.
    const std::size_t colons = name.rfind("::");
    const std::string shortName = colons == std::string::npos ? name : name.substr(colons + 2);
    throw EngineError(name + "::Default(): there is no " + shortName +
                      " (none was made, or it was destroyed)");
}

}  // namespace Orrery::Engine
