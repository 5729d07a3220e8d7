/*
 * Converts save values and their types to and from text. One name table serves both directions of
 * the type mapping: a type's number picks its name, and a name's position gives back the type.
 * Values are printed by visiting the held alternative, and floats in all forms, vector components
 * included, go through FloatToString.
 */
#include "engine/storage/SaveValue.h"

#include <array>
#include <charconv>

namespace Orrery::Engine {

namespace {
// Must stay in the order of SaveValueType, since both lookups below equate position and
// enumerator: Vec2 is 4, so it reads "vec2".
constexpr std::array<const char*, 7> typeNames = {"int", "float", "bool", "string", "vec2", "vec3", "guid"};
}  // namespace

const char* ToString(SaveValueType type) noexcept {
    const auto index = static_cast<std::size_t>(type);
    return index < typeNames.size() ? typeNames[index] : "unknown";
}

std::optional<SaveValueType> SaveValueTypeFromName(std::string_view name) noexcept {
    for (std::size_t i = 0; i < typeNames.size(); ++i) {
        if (name == typeNames[i]) return static_cast<SaveValueType>(i);
    }
    return std::nullopt;
}

std::string FloatToString(float value) {
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // to_chars writes no terminating null, so the text's length comes from the returned end
    // pointer.
    return std::string(buffer.data(), result.ptr);
}

std::string SaveValue::ToString() const {
    struct Printer {
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FloatToString(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(Vec2 v) const {
            return "(" + FloatToString(v.x) + ", " + FloatToString(v.y) + ")";
        }
        std::string operator()(Vec3 v) const {
            return "(" + FloatToString(v.x) + ", " + FloatToString(v.y) + ", " + FloatToString(v.z) + ")";
        }
        std::string operator()(const Guid& v) const { return v.ToString(); }
    };
    return std::visit(Printer{}, value_);
}

}  // namespace Orrery::Engine
