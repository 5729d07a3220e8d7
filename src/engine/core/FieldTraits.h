/*
 * Turns JSON values into C++ field values and copies field values between objects, with the code
 * for each value type chosen at compile time. Field and Property calls on a TypeBuilder wrap a
 * member, or a getter and setter, in a FieldInfo that takes its owner as a void pointer and passes
 * the value on to FieldTraits. Lists, maps and records call the traits of their parts in turn, so
 * nested values need no code of their own. Bad values are reported through the ReadContext.
 * MakeType creates the TypeInfo of a type and has the type's Reflect function fill it.
 */
#pragma once
// How each kind of field value is read from content and copied between clones. Include this in the
// .cpp files that define reflection records (it brings in the full JSON library).

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace Orrery::Engine {

// Has no general definition, so registering a member whose type matches none of the
// specialisations below fails to compile. The second parameter exists for the enable_if
// conditions.
template <class V, class = void>
struct FieldTraits;

namespace Detail {
// The article is part of each text because TypeError puts it straight into a sentence, as in
// "expected a string, found a boolean". The default covers the library's remaining kinds, binary
// and discarded.
inline const char* JsonKind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}
inline void TypeError(ReadContext& ctx, const char* expected, const nlohmann::json& j) {
    ctx.Error(std::string("expected ") + expected + ", found " + JsonKind(j));
}
/// True when the number `j` can be held by an F (a double beyond the float range cannot).
template <class F>
bool FitsFloat(const nlohmann::json& j) {
    // Integers need no check: the largest the library stores, about 1.8e19, is far below the float
    // limit of about 3.4e38.
    if (!j.is_number_float()) return true;
    const double d = j.get<double>();
    // Compared as a double, before any narrowing: 1e39 is a valid double but lies beyond the float
    // limit.
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<F>::max());
}
/// Reads n floats from an array (or from an object with x, y, z, w keys).
inline bool ReadFloats(const nlohmann::json& j, float* out, int n, const char* kind, ReadContext& ctx) {
    static constexpr const char* keys[] = {"x", "y", "z", "w"};
    // An array of the wrong length matches neither branch and ends in the type error at the
    // bottom, as [1, 2] does when three floats are wanted.
    if (j.is_array() && static_cast<int>(j.size()) == n) {
        for (int i = 0; i < n; ++i) {
            // The comma expression reports the error and yields false in one statement. By then
            // `out` may hold some of the numbers, so callers read into a local array and use it
            // only on true.
            if (!j[i].is_number()) return TypeError(ctx, kind, j), false;
            if (!FitsFloat<float>(j[i]))
                return ctx.Error("number " + j[i].dump() + " is out of range"), false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    // The limit of 4 keeps `i` inside the `keys` table.
    if (j.is_object() && n <= 4) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end() || !it->is_number()) return TypeError(ctx, kind, j), false;
            if (!FitsFloat<float>(*it)) return ctx.Error("number " + it->dump() + " is out of range"), false;
            out[i] = it->get<float>();
        }
        return true;
    }
    TypeError(ctx, kind, j);
    return false;
}
template <class T, class = void>
struct IsRecord : std::false_type {};
// Object types are kept out even though they may have a Reflect member: fields refer to them
// through a Handle, while a record is held by value.
template <class T>
struct IsRecord<T, std::void_t<decltype(&T::Reflect)>> : std::bool_constant<!std::is_base_of_v<Object, T>> {};
}  // namespace Detail

template <>
struct FieldTraits<bool> {
    static void Read(bool& v, const nlohmann::json& j, ReadContext& ctx) {
        // Only true and false are accepted; 0, 1 and "true" are type errors and leave the field as
        // it was.
        if (j.is_boolean())
            v = j.get<bool>();
        else
            Detail::TypeError(ctx, "a boolean", j);
    }
    static void Clone(bool& d, const bool& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "boolean"; }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(I& v, const nlohmann::json& j, ReadContext& ctx) {
        using Limits = std::numeric_limits<I>;
        // Unsigned must be tested first: is_number_integer is true for unsigned numbers too, and
        // reading one above the int64 limit as signed would change its value. For an 8-bit
        // unsigned field, 300 fails against 255 and falls through to "integer 300 is out of range
        // 0..255".
        if (j.is_number_unsigned()) {
            const std::uint64_t u = j.get<std::uint64_t>();
            if (std::cmp_less_equal(u, Limits::max())) return void(v = static_cast<I>(u));
        } else if (j.is_number_integer()) {
            const std::int64_t i = j.get<std::int64_t>();
            if (std::in_range<I>(i)) return void(v = static_cast<I>(i));
        } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
            // A whole number written with a fraction ("3.0"); both bounds are exact in a double.
            const double d = j.get<double>();
            // Adding 1 gives an exclusive upper bound that a double holds exactly. For a 32-bit
            // int it is 2147483648, so 2147483647.0 passes. For 64 bits the limit already rounds
            // to 2^63, the 1 changes nothing, and 2^63 itself is still refused.
            if (d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0)
                return void(v = static_cast<I>(d));
        } else {
            // A number with a real fraction also ends here: floor(3.5) is 3, so 3.5 is a type
            // error and not a range error.
            return Detail::TypeError(ctx, "an integer", j);
        }
        ctx.Error("integer " + j.dump() + " is out of range " + std::to_string(Limits::min()) + ".." +
                  std::to_string(Limits::max()));
    }
    static void Clone(I& d, const I& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "integer"; }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(F& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_number()) return Detail::TypeError(ctx, "a number", j);
        // Checked before the conversion, so a number too large for F is reported and the field
        // keeps its value.
        if (!Detail::FitsFloat<F>(j)) return ctx.Error("number " + j.dump() + " is out of range");
        v = j.get<F>();
    }
    static void Clone(F& d, const F& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "number"; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int>());
            return;
        }
        if (j.is_string()) {
            const std::string name = j.get<std::string>();
            // The match is exact, including case.
            for (const EnumEntry& e : EnumNames<E>::Entries())
                if (name == e.name) {
                    v = static_cast<E>(e.value);
                    return;
                }
            // Reached only when no name matched. Entries Low and High would give "(known: Low,
            // High)"; an empty table leaves the hint out.
            std::string known;
            for (const EnumEntry& e : EnumNames<E>::Entries())
                known += std::string(known.empty() ? "" : ", ") + e.name;
            ctx.Error("unknown value \"" + name + "\"" + (known.empty() ? "" : " (known: " + known + ")"));
            return;
        }
        Detail::TypeError(ctx, "an enumeration name or integer", j);
    }
    static void Clone(E& d, const E& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "enumeration"; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(std::string& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_string())
            v = j.get<std::string>();
        else
            Detail::TypeError(ctx, "a string", j);
    }
    static void Clone(std::string& d, const std::string& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "string"; }
};

template <>
struct FieldTraits<Vec2> {
    static void Read(Vec2& v, const nlohmann::json& j, ReadContext& ctx) {
        float f[2];
        // The vector is assigned only once both numbers are accepted, so a bad second number
        // cannot leave it half changed.
        if (Detail::ReadFloats(j, f, 2, "a 2D vector [x, y]", ctx)) v = Vec2(f[0], f[1]);
    }
    static void Clone(Vec2& d, const Vec2& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "2D vector"; }
};

template <>
struct FieldTraits<Vec3> {
    static void Read(Vec3& v, const nlohmann::json& j, ReadContext& ctx) {
        float f[3];
        if (Detail::ReadFloats(j, f, 3, "a 3D vector [x, y, z]", ctx)) v = Vec3(f[0], f[1], f[2]);
    }
    static void Clone(Vec3& d, const Vec3& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "3D vector"; }
};

template <>
struct FieldTraits<Vec4> {
    static void Read(Vec4& v, const nlohmann::json& j, ReadContext& ctx) {
        float f[4];
        if (Detail::ReadFloats(j, f, 4, "a 4D vector [x, y, z, w]", ctx)) v = Vec4(f[0], f[1], f[2], f[3]);
    }
    static void Clone(Vec4& d, const Vec4& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "4D vector"; }
};

/// Rotations are authored as Euler angles in degrees [x, y, z].
template <>
struct FieldTraits<Quat> {
    static void Read(Quat& v, const nlohmann::json& j, ReadContext& ctx) {
        // Three angles, not the four parts of a quaternion: [0, 90, 0] is a quarter turn about the
        // up axis. An object with x, y and z works too, also in degrees.
        float f[3];
        if (Detail::ReadFloats(j, f, 3, "Euler angles [x, y, z] in degrees", ctx))
            v = Math::FromEuler(Vec3(f[0], f[1], f[2]));
    }
    static void Clone(Quat& d, const Quat& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "rotation"; }
};

/// Colours: [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
    static void Read(Color& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            // Length and digits are checked up front because std::stoi throws on text without
            // digits and stops quietly at the first character it cannot use.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                // Maps two digits to 0..1: in "#ff8000" the offsets 1, 3 and 5 give 255, 128 and
                // 0, hence 1, about 0.502 and 0. Offset 7 exists only in the nine-character form;
                // otherwise alpha is 1.
                auto byte = [&](std::size_t at) {
                    return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
                };
                v = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            } else {
                ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
            }
            return;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // Starting from ones gives a three-number array an alpha of 1. Array numbers are taken
            // as written and not divided by 255, so [1, 0.5, 0] is on the scale the hexadecimal
            // form yields.
            float f[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) return Detail::TypeError(ctx, "a colour [r, g, b, a]", j);
                if (!Detail::FitsFloat<float>(j[i]))
                    return ctx.Error("number " + j[i].dump() + " is out of range");
                f[i] = j[i].get<float>();
            }
            v = Color{f[0], f[1], f[2], f[3]};
            return;
        }
        Detail::TypeError(ctx, "a colour [r, g, b, a] or \"#rrggbb\"", j);
    }
    static void Clone(Color& d, const Color& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "colour"; }
};

/// References: assets by path, scene objects and components by path within the content.
template <class U>
struct FieldTraits<Handle<U>> {
    static void Read(Handle<U>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if constexpr (std::is_base_of_v<Asset, U>) {
            // Assets are resolved on the spot; a null result leaves the handle empty.
            Object* o = ctx.Asset(j, U::StaticType());
            v.Reset(o ? static_cast<U*>(o) : nullptr);
        } else {
            // Other objects are left to the context, which receives the address of the handle and
            // the function that fills it. That address must stay valid until Assign has run.
            ctx.Reference(j, U::StaticType(), &Assign, &v);
        }
    }
    // Takes void and Object pointers so that the context can call it without knowing U. The cast
    // to U is not checked here, so `target` must be of the type passed along in Read.
    static void Assign(void* slot, Object* target) {
        static_cast<Handle<U>*>(slot)->Reset(target ? static_cast<U*>(target) : nullptr);
    }
    static void Clone(Handle<U>& d, const Handle<U>& s, const CloneContext& ctx) {
        U* source = s.Get();
        // Assets are shared, so the clone points at the same one. Any other object goes through
        // Remap, which decides what the clone refers to; an empty handle stays empty.
        if constexpr (std::is_base_of_v<Asset, U>) {
            d.Reset(source);
        } else {
            d.Reset(source ? static_cast<U*>(ctx.Remap(source)) : nullptr);
        }
    }
    static std::string Kind() { return "reference to " + std::string(U::StaticType().ShortName()); }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static void Read(std::vector<V>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) return Detail::TypeError(ctx, "an array", j);
        // Clearing first makes each element a new V instead of reading over an old one. The full
        // size is set before the loop, so the elements do not move while it runs and an address
        // that a handle element gives to the context is not lost to growth.
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Push and Pop must stay paired around each element, so that the context's position is
            // right for errors in this element and in whatever is read next.
            ctx.Push(i);
            FieldTraits<V>::Read(v[i], j[i], ctx);
            ctx.Pop();
        }
    }
    static void Clone(std::vector<V>& d, const std::vector<V>& s, const CloneContext& ctx) {
        // Source and destination must be different lists, since the destination is emptied first.
        // Elements are cloned one by one so that handles inside them are remapped; a plain copy
        // would keep pointing at the source's objects.
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            FieldTraits<V>::Clone(d[i], s[i], ctx);
    }
    static std::string Kind() { return "list of " + FieldTraits<V>::Kind(); }
};

/// Maps from text keys: a JSON object of key → value.
template <class V>
struct FieldTraits<std::map<std::string, V>> {
    static void Read(std::map<std::string, V>& m, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) return Detail::TypeError(ctx, "an object of names to values", j);
        m.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.Push(it.key());
            // The lookup creates a default value that is then read in place. Adding later keys
            // does not move map entries, so a handle's address holds here as well.
            FieldTraits<V>::Read(m[it.key()], it.value(), ctx);
            ctx.Pop();
        }
    }
    static void Clone(std::map<std::string, V>& d, const std::map<std::string, V>& s,
                      const CloneContext& ctx) {
        d.clear();
        for (const auto& [k, v] : s)
            FieldTraits<V>::Clone(d[k], v, ctx);
    }
    static std::string Kind() { return "map of " + FieldTraits<V>::Kind(); }
};

/// Nested records with their own reflection table: a JSON object of their fields.
template <class R>
struct FieldTraits<R, std::enable_if_t<Detail::IsRecord<R>::value>> {
    static void Read(R& v, const nlohmann::json& j, ReadContext& ctx);
    static void Clone(R& d, const R& s, const CloneContext& ctx) {
        // Uses the same field objects as reading does, so a handle nested in a record is remapped
        // too. A member that Reflect does not register is not copied.
        for (const auto& field : R::StaticType().OwnFields())
            field->Clone(&d, &s, ctx);
    }
    static std::string Kind() { return std::string(R::StaticType().ShortName()); }
};

namespace Detail {
/// Reads the members of a JSON object into the fields of a type; unknown keys are errors.
void ReadFields(const TypeInfo& type, void* owner, const nlohmann::json& j, ReadContext& ctx);
}  // namespace Detail

// Defined here because ReadFields has to be declared before a template body can call it by its
// qualified name.
template <class R>
void FieldTraits<R, std::enable_if_t<Detail::IsRecord<R>::value>>::Read(R& v, const nlohmann::json& j,
                                                                        ReadContext& ctx) {
    if (!j.is_object()) return Detail::TypeError(ctx, "an object", j);
    Detail::ReadFields(R::StaticType(), &v, j, ctx);
}

namespace Detail {

// The void pointers must hold the address of a T, not of an Object base, because a static_cast
// from void adjusts nothing.
template <class T, class V>
class MemberField final : public FieldInfo {
  public:
    MemberField(std::string name, V T::*member) : FieldInfo(std::move(name)), member_(member) {}
    void Read(void* owner, const nlohmann::json& value, ReadContext& ctx) const override {
        FieldTraits<V>::Read(static_cast<T*>(owner)->*member_, value, ctx);
    }
    void Clone(void* dst, const void* src, const CloneContext& ctx) const override {
        FieldTraits<V>::Clone(static_cast<T*>(dst)->*member_, static_cast<const T*>(src)->*member_, ctx);
    }
    std::string Kind() const override { return FieldTraits<V>::Kind(); }
    const void* Address(const void* owner) const noexcept override {
        return &(static_cast<const T*>(owner)->*member_);
    }

  private:
    V T::*member_;
};

// The range is tested on reading only; Clone copies the value without looking at it.
template <class T, class V>
class RangedField final : public FieldInfo {
    static_assert(std::is_arithmetic_v<V>, "a range applies to number fields");

  public:
    RangedField(std::string name, V T::*member, FieldRange range)
        : FieldInfo(std::move(name)), member_(member), range_(range) {}
    void Read(void* owner, const nlohmann::json& value, ReadContext& ctx) const override {
        V& field = static_cast<T*>(owner)->*member_;
        // Anything but a number is the plain reader's to report.
        if (!value.is_number()) return FieldTraits<V>::Read(field, value, ctx);
        // Tested before the field is touched, so a refused number leaves the old value. Passing is
        // not the last step: with a range of 0 to 10, 2.5 for an integer field gets through here
        // and is then refused by the integer reader.
        if (!range_.Contains(value.get<double>()))
            return ctx.Error("expected a number " + range_.Describe() + ", found " + value.dump());
        FieldTraits<V>::Read(field, value, ctx);
    }
    void Clone(void* dst, const void* src, const CloneContext& ctx) const override {
        FieldTraits<V>::Clone(static_cast<T*>(dst)->*member_, static_cast<const T*>(src)->*member_, ctx);
    }
    std::string Kind() const override { return FieldTraits<V>::Kind(); }

  private:
    V T::*member_;
    FieldRange range_;
};

template <class T, class V, class Getter, class Setter>
class PropertyField final : public FieldInfo {
  public:
    PropertyField(std::string name, Getter getter, Setter setter)
        : FieldInfo(std::move(name)), getter_(getter), setter_(setter) {}
    void Read(void* owner, const nlohmann::json& value, ReadContext& ctx) const override {
        T& self = *static_cast<T*>(owner);
        // Starts from the current value, so when a number or text reader refuses the JSON, the
        // setter is handed what the property already had.
        V v = (self.*getter_)();
        FieldTraits<V>::Read(v, value, ctx);
        // A setter that refuses the value reports it at the field, like a reader would.
        try {
            (self.*setter_)(std::move(v));
        } catch (const EngineError& e) {
            // Only an EngineError becomes an error at this field; other exceptions pass through.
            ctx.Error(e.what());
        }
    }
    void Clone(void* dst, const void* src, const CloneContext& ctx) const override {
        // Taking the first value from the getter means V needs no default constructor. The value
        // goes in through the setter, so its side effects also happen on the clone, and here its
        // exceptions reach the caller.
        V v = (static_cast<T*>(dst)->*getter_)();
        FieldTraits<V>::Clone(v, (static_cast<const T*>(src)->*getter_)(), ctx);
        (static_cast<T*>(dst)->*setter_)(std::move(v));
    }
    std::string Kind() const override { return FieldTraits<V>::Kind(); }

  private:
    Getter getter_;
    Setter setter_;
};

template <class T>
const TypeInfo& MakeType(const char* fullName) {
    const TypeInfo* base = nullptr;
    // Asking for the base's StaticType here means the base record exists before this one points to
    // it.
    if constexpr (HasSuper<T>::value) base = &T::Super::StaticType();
    TypeInfo::Factory factory = nullptr;
    TypeInfo::Caster caster = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
        // Gives the address of the T itself, which can differ from the Object address under
        // multiple inheritance; the field classes cast back from exactly this address.
        caster = [](Object* o) -> void* { return static_cast<T*>(o); };
        // Otherwise the factory stays null: an abstract type, or one without a default
        // constructor, can be described but not created from its record.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            factory = []() -> Object* { return new T(); };
    }
    // Type records live for the whole process.
    auto* info = new TypeInfo(fullName, base, factory, caster);
    TypeBuilder<T> builder(*info);
    T::Reflect(builder);
    return *info;
}

}  // namespace Detail

// Ownership of the new field passes to the TypeInfo, and returning the builder lets Reflect chain
// its calls.
template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, V T::*member) {
    info_.AddField(std::make_unique<Detail::MemberField<T, V>>(std::move(name), member));
    return *this;
}

// Giving a range selects RangedField, so a member that is not a number fails to compile.
template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, V T::*member, FieldRange range) {
    info_.AddField(std::make_unique<Detail::RangedField<T, V>>(std::move(name), member, range));
    return *this;
}

template <class T>
template <class Getter, class Setter>
TypeBuilder<T>& TypeBuilder<T>::Property(std::string name, Getter getter, Setter setter) {
    using V = std::decay_t<std::invoke_result_t<Getter, const T&>>;
    // V is the decayed getter result, so a getter returning a const std::string reference still
    // gives a plain string to read into. The getter must be callable on a const T.
    info_.AddField(
        std::make_unique<Detail::PropertyField<T, V, Getter, Setter>>(std::move(name), getter, setter));
    return *this;
}

}  // namespace Orrery::Engine
