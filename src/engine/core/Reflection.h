#pragma once
// Reflection tables: each component, asset or record type registers its authored fields once, and the
// content loader, the object cloner and the tools work from that table alone.
//
//   class MonoSpawner : public CachedBehaviour {
//       ORRERY_TYPE(MonoSpawner, CachedBehaviour)
//       ...
//   };
//   // MonoSpawner.cpp
//   ORRERY_DEFINE_TYPE(MonoSpawner, "Orrery.Source.MonoSpawner") {
//       type.Field("spawnPeriod", &MonoSpawner::spawnPeriod);
//   }

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orrery::Engine {

class Object;
class TypeInfo;

/// What the content loader offers to field readers: error reporting at the current JSON pointer,
/// and resolution of references to scene objects, components and assets.
class ReadContext {
  public:
    virtual ~ReadContext() = default;
    /// Records a problem at the current JSON pointer; reading goes on.
    virtual void Error(std::string_view message) = 0;
    virtual void Push(std::string_view key) = 0;
    virtual void Push(std::size_t index) = 0;
    virtual void Pop() = 0;
    /// A reference to a scene object or component of `type`; `assign` is called once the whole content
    /// is built, with the target (never with a target of the wrong type).
    virtual void Reference(const nlohmann::json& ref, const TypeInfo& type,
                           void (*assign)(void* slot, Object*), void* slot) = 0;
    /// An asset of `type`, loaded now (or nullptr after an error has been recorded).
    virtual Object* Asset(const nlohmann::json& ref, const TypeInfo& type) = 0;
};

/// Maps references inside a copied subtree onto the copies.
class CloneContext {
  public:
    virtual ~CloneContext() = default;
    /// The copy of `source` if it lies inside the copied subtree, otherwise `source` itself.
    virtual Object* Remap(Object* source) const = 0;
};

/// One authored field of a type.
class FieldInfo {
  public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& Name() const noexcept { return name_; }
    virtual void Read(void* owner, const nlohmann::json& value, ReadContext& ctx) const = 0;
    virtual void Clone(void* dst, const void* src, const CloneContext& ctx) const = 0;
    /// Human-readable kind for error messages ("float", "list of Transform", ...).
    virtual std::string Kind() const = 0;
    /// Where the field lives inside `owner`, or nullptr for one read through a getter and a setter.
    virtual const void* Address(const void* /*owner*/) const noexcept { return nullptr; }

  private:
    std::string name_;
};

/// Reflection record of a type.
class TypeInfo {
  public:
    using Factory = Object* (*)();
    using Caster = void* (*)(Object*);

    TypeInfo(std::string fullName, const TypeInfo* base, Factory factory, Caster caster);

    /// Full name with dots: "Orrery.Source.MonoSpawner".
    const std::string& Name() const noexcept { return name_; }
    /// The part after the last dot: "MonoSpawner".
    std::string_view ShortName() const noexcept;
    const TypeInfo* Base() const noexcept { return base_; }
    bool IsA(const TypeInfo& other) const noexcept;
    bool CanCreate() const noexcept { return factory_ != nullptr; }
    /// A new default-constructed instance (owned by the caller).
    Object* Create() const;
    /// Pointer to this type's part of `object` (which must be of this type or derived from it).
    void* Cast(Object* object) const noexcept { return caster_ ? caster_(object) : object; }

    const std::vector<std::unique_ptr<FieldInfo>>& OwnFields() const noexcept { return fields_; }
    /// A field of this type or of its bases.
    const FieldInfo* FindField(std::string_view name) const noexcept;
    void AddField(std::unique_ptr<FieldInfo> field);

    /// Calls f(field, ownerPointer) for every field, base types first.
    template <class F>
    void ForEachField(Object* object, F&& f) const {
        if (base_) base_->ForEachField(object, f);
        void* self = Cast(object);
        for (const auto& field : fields_)
            f(*field, self);
    }

  private:
    std::string name_;
    const TypeInfo* base_;
    Factory factory_;
    Caster caster_;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
};

/// All registered types, by full or short name.
class TypeRegistry {
  public:
    static bool Add(const TypeInfo& type);
    /// Finds by full name, then by short name; nullptr when unknown.
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

/// The values content may give a number field: from `minimum` (or above it, when `aboveMinimum`) to
/// `maximum`. A value outside is a content problem at the field, and the field keeps its default.
struct FieldRange {
    double minimum;
    double maximum;
    bool aboveMinimum = false;

    /// (minimum, maximum]: "above 0" for speeds and periods.
    static constexpr FieldRange Above(double minimum, double maximum) noexcept {
        return {minimum, maximum, true};
    }
    bool Contains(double value) const noexcept {
        return (aboveMinimum ? value > minimum : value >= minimum) && value <= maximum;
    }
    /// "above 0 and at most 100".
    std::string Describe() const;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member);
    /// A number field whose content must lie in `range`.
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member, FieldRange range);
    /// A field read and copied through a getter and a setter, for types that must keep derived state
    /// in step with the value (a rect transform moving its node when its anchors change).
    template <class Getter, class Setter>
    TypeBuilder& Property(std::string name, Getter getter, Setter setter);

  private:
    TypeInfo& info_;
};

// ---- enumeration names -------------------------------------------------------------------------

struct EnumEntry {
    const char* name;
    int value;
};

/// Names of an enumeration's values; specialise with ORRERY_ENUM_NAMES.
template <class E>
struct EnumNames {
    static std::span<const EnumEntry> Entries() { return {}; }
};

/// The name of an enumeration value, or its number as text when it has none.
template <class E>
std::string EnumName(E value) {
    for (const EnumEntry& e : EnumNames<E>::Entries())
        if (e.value == static_cast<int>(value)) return e.name;
    return std::to_string(static_cast<int>(value));
}

namespace Detail {
template <class T, class = void>
struct HasSuper : std::false_type {};
template <class T>
struct HasSuper<T, std::void_t<typename T::Super>> : std::true_type {};

template <class T>
const TypeInfo& MakeType(const char* fullName);
}  // namespace Detail

}  // namespace Orrery::Engine

#define ORRERY_ENUM_NAMES(Enum, ...)                                                \
    template <>                                                                     \
    struct Orrery::Engine::EnumNames<Enum> {                                        \
        static std::span<const ::Orrery::Engine::EnumEntry> Entries() {             \
            static constexpr ::Orrery::Engine::EnumEntry entries[] = {__VA_ARGS__}; \
            return entries;                                                         \
        }                                                                           \
    };

/// Declares reflection for an Object-derived class. Leaves the class body in `public:`.
#define ORRERY_TYPE(Class, BaseClass)                         \
  public:                                                     \
    using Super = BaseClass;                                  \
    static const ::Orrery::Engine::TypeInfo& StaticType();    \
    const ::Orrery::Engine::TypeInfo& Type() const override { \
        return StaticType();                                  \
    }                                                         \
    static void Reflect(::Orrery::Engine::TypeBuilder<Class>& type);

/// Declares reflection for a plain record (not an Object) with authored fields.
#define ORRERY_RECORD(Class)                               \
  public:                                                  \
    static const ::Orrery::Engine::TypeInfo& StaticType(); \
    static void Reflect(::Orrery::Engine::TypeBuilder<Class>& type);

#define ORRERY_CONCAT_INNER(a, b) a##b
#define ORRERY_CONCAT(a, b) ORRERY_CONCAT_INNER(a, b)

/// Defines the reflection record of a type declared with ORRERY_TYPE or ORRERY_RECORD; the braced
/// body that follows registers its fields through `type`. Needs "engine/core/FieldTraits.h".
#define ORRERY_DEFINE_TYPE(Class, FullName)                                                                  \
    const ::Orrery::Engine::TypeInfo& Class::StaticType() {                                                  \
        static const ::Orrery::Engine::TypeInfo& info = ::Orrery::Engine::Detail::MakeType<Class>(FullName); \
        return info;                                                                                         \
    }                                                                                                        \
    namespace {                                                                                              \
    [[maybe_unused]] const bool ORRERY_CONCAT(orreryTypeRegistered_, __COUNTER__) =                          \
        ::Orrery::Engine::TypeRegistry::Add(Class::StaticType());                                            \
    }                                                                                                        \
    void Class::Reflect([[maybe_unused]] ::Orrery::Engine::TypeBuilder<Class>& type)
