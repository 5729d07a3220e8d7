#pragma once
// Root of everything that can be referenced: scene objects, components, services, layers, assets.
// Every Object has a slot in a registry, so weak handles (Handle<T>) can tell when it is gone.

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Orrery::Engine {

class TypeInfo;

class Object {
  public:
    Object() noexcept;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Reflection record of the dynamic type.
    virtual const TypeInfo& Type() const;
    static const TypeInfo& StaticType();

    /// Unique for the life of the process; never reused.
    std::int32_t InstanceId() const noexcept { return instanceId_; }

    /// Text form used in log lines: the full type name ("Orrery.Source.ProcessorSaveLoad");
    /// components print "<object name> (<full type name>)".
    virtual std::string ToString() const;

    /// Makes every handle to this object empty now, before its destruction has finished; owners call it
    /// first so that nothing reaches a half-destroyed object. Idempotent.
    void Unregister() noexcept;

    // Registry slot and generation, read by handles.
    std::uint32_t RegistrySlot() const noexcept { return slot_; }
    std::uint32_t RegistryGeneration() const noexcept { return generation_; }

  private:
    std::uint32_t slot_;
    std::uint32_t generation_;
    std::int32_t instanceId_;
};

/// The registry behind weak handles: a slot table with generations. Main thread only.
class ObjectRegistry {
  public:
    /// The live object in `slot` if its generation still matches, else nullptr.
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation) noexcept;
    /// Number of live objects (for leak checks in tests).
    static std::size_t LiveCount() noexcept;
};

namespace Detail {
/// Throws the EngineError of a dereferenced handle whose target is gone (or was never set). When
/// `handle` is a reflected field of a live object, the message names the field and its object.
[[noreturn]] void ThrowDeadHandle(const std::type_info& type, bool unset, const void* handle);
/// Throws the EngineError of a class-wide Default() asked for while there is no instance.
[[noreturn]] void ThrowNoDefault(const std::type_info& type);
}  // namespace Detail

/// Weak reference to an Object: becomes empty when its target is destroyed.
/// Dereferencing an empty handle throws an EngineError naming the type (and the field, for a component's
/// reflected field); Get() is the unchecked read.
template <class T>
class Handle {
  public:
    Handle() noexcept = default;
    Handle(std::nullptr_t) noexcept {}
    Handle(T* target) noexcept { Reset(target); }
    Handle(T& target) noexcept { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) noexcept {
        Reset(static_cast<T*>(other.Get()));
    }

    /// The target, or nullptr once it has been destroyed.
    T* Get() const noexcept {
        if (slot_ == 0) return nullptr;
        Object* o = ObjectRegistry::Lookup(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    bool Alive() const noexcept { return Get() != nullptr; }
    /// True when the handle was never set (as opposed to set to an object that is gone).
    bool Unset() const noexcept { return slot_ == 0; }

    void Reset(T* target = nullptr) noexcept {
        if (target) {
            const Object* o = target;
            slot_ = o->RegistrySlot();
            generation_ = o->RegistryGeneration();
        } else {
            slot_ = 0;
            generation_ = 0;
        }
    }

    /// Handles are equal when they were set to the same object (alive or not).
    friend bool operator==(const Handle& a, const Handle& b) noexcept {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Handle& a, const T* b) noexcept { return a.Get() == b; }

  private:
    T* Checked() const {
        T* target = Get();
        if (!target) Detail::ThrowDeadHandle(typeid(T), slot_ == 0, this);
        return target;
    }

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

/// The instance a class publishes as its Default(): an EngineError naming the class when there is none
/// (none was made yet, or it was destroyed).
template <class T>
T& Published(const Handle<T>& instance) {
    if (T* target = instance.Get()) return *target;
    Detail::ThrowNoDefault(typeid(T));
}

}  // namespace Orrery::Engine
