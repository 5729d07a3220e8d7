#pragma once
// One typed value of a save file: a 32-bit integer, float, bool, string, 2D or 3D vector, or GUID.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Guid.h"
#include "engine/core/Math.h"

namespace Orrery::Engine {

/// The stored types, in the order of SaveValue's alternatives.
enum class SaveValueType : std::uint8_t { Int, Float, Bool, String, Vec2, Vec3, Guid };

/// Name of a type as written in save files: "int", "float", "bool", "string", "vec2", "vec3", "guid".
const char* ToString(SaveValueType type) noexcept;
/// The type with that name, or nothing.
std::optional<SaveValueType> SaveValueTypeFromName(std::string_view name) noexcept;

/// The C++ types a save value can hold, exactly (no conversions: `3.0` or `3u` do not qualify).
template <class T>
concept StorableValue = std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
    std::is_same_v<T, Vec3> || std::is_same_v<T, Guid>;

class SaveValue {
  public:
    using Variant = std::variant<std::int32_t, float, bool, std::string, Vec2, Vec3, Guid>;

    /// The integer 0.
    SaveValue() noexcept = default;
    template <StorableValue T>
    SaveValue(T value) : value_(std::move(value)) {}
    /// Text: a string value (never a bool, as a bare pointer would otherwise become).
    SaveValue(const char* text) : value_(std::string(text)) {}
    SaveValue(std::string_view text) : value_(std::string(text)) {}

    SaveValueType Type() const noexcept { return static_cast<SaveValueType>(value_.index()); }
    template <StorableValue T>
    bool Is() const noexcept {
        return std::holds_alternative<T>(value_);
    }
    /// The value when it has type T, else nullptr. Transient: valid while this value is unchanged.
    template <StorableValue T>
    const T* TryGet() const noexcept {
        return std::get_if<T>(&value_);
    }
    const Variant& Value() const noexcept { return value_; }

    /// Text form for log lines: "3", "1.5" (shortest form that reads back the same float), "true",
    /// the string itself, "(1, 2.5)", "(1, 2, 3)", the hyphenated GUID.
    std::string ToString() const;

    friend bool operator==(const SaveValue&, const SaveValue&) = default;

  private:
    Variant value_;
};

/// The SaveValueType of a storable C++ type.
template <StorableValue T>
constexpr SaveValueType SaveValueTypeOf() noexcept {
    return static_cast<SaveValueType>(SaveValue::Variant(T{}).index());
}

/// Shortest decimal text that reads back as exactly `value` ("1.5", "0.1", "1e+20").
std::string FloatToString(float value);

}  // namespace Orrery::Engine
