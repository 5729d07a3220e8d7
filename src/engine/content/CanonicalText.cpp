/*
 * Turns parsed JSON of an object file into one fixed byte sequence and hashes such text. Reading
 * comes first, then a writer walks the value and appends to a single string: scene objects recurse
 * as indented blocks, while transforms, components and includes go on one line. Member order comes
 * from short priority lists followed by name order, so the order in the source does not matter.
 * Floating-point values pass through one number routine, which keeps equal values textually equal.
 */
#include "engine/content/CanonicalText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/JsonFile.h"

namespace Orrery::Engine {

namespace {

using Json = nlohmann::json;

// Members of a scene object in the order they are written; any other member follows in name order.
constexpr std::string_view ObjectOrder[] = {"name",      "tag",        "layer",   "active",
                                            "transform", "components", "children"};
constexpr std::string_view IncludeOrder[] = {"include", "name", "active", "transform"};
constexpr std::string_view TransformOrder[] = {"type", "position", "rotation", "scale"};
constexpr std::string_view RecordOrder[] = {"type"};

// Whole numbers up to this size are exact in a double and written as integers.
constexpr double LargestWhole = 9007199254740992.0;  // 2^53

/// The keys of `object` in writing order: those of `first` in its order, then the rest by name.
template <std::size_t N>
std::vector<std::string> KeysInOrder(const Json& object, const std::string_view (&first)[N]) {
    // Listed keys that are absent are skipped, and the second loop leaves out the listed ones so
    // that no key appears twice. With TransformOrder, the members extra, position, scale, type
    // come out as type, position, scale, extra.
    std::vector<std::string> keys;
    for (std::string_view key : first)
        if (object.contains(key)) keys.emplace_back(key);
    // The library keeps an object's members sorted by name.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(std::begin(first), std::end(first), it.key()) == std::end(first))
            keys.push_back(it.key());
    return keys;
}

class Writer {
  public:
    std::string text;

    // The caller has already indented the line the opening brace lands on; `indent` serves the
    // members, one level deeper, and the closing brace.
    void Block(const Json& object, int indent) {
        // Includes stay on one line, and a value that is not an object is written as it stands
        // instead of being rejected.
        if (!object.is_object() || object.contains("include")) {
            Inline(object, object.is_object() ? Kind::Include : Kind::Record);
            return;
        }
        text += "{\n";
        const std::vector<std::string> keys = KeysInOrder(object, ObjectOrder);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string& key = keys[i];
            const Json& value = object[key];
            Indent(indent + 1);
            Key(key);
            // Empty or non-array children fall through to Inline, so an empty list is "[]" on the
            // member's line. List puts elements one level below the `indent + 1` it is given,
            // hence `indent + 2` for the child's own block.
            if (key == "children" && value.is_array() && !value.empty()) {
                List(value, indent + 1, [&](const Json& child) { Block(child, indent + 2); });
            } else if (key == "components" && value.is_array() && !value.empty()) {
                List(value, indent + 1, [&](const Json& component) { Inline(component, Kind::Record); });
            } else {
                Inline(value, key == "transform" ? Kind::Transform : Kind::Record);
            }
            text += i + 1 < keys.size() ? ",\n" : "\n";
        }
        Indent(indent);
        text += "}";
    }

  private:
    enum class Kind { Record, Transform, Include };

    void Indent(int levels) { text.append(static_cast<std::size_t>(levels) * 2, ' '); }

    // Dumping the key as a JSON string adds the quotes and escapes any special characters in it.
    void Key(const std::string& key) {
        text += Json(key).dump();
        text += ": ";
    }

    // An array whose elements each go on a line of their own at `indent` + 1.
    template <class F>
    void List(const Json& array, int indent, F&& element) {
        text += "[\n";
        for (std::size_t i = 0; i < array.size(); ++i) {
            Indent(indent + 1);
            element(array[i]);
            text += i + 1 < array.size() ? ",\n" : "\n";
        }
        Indent(indent);
        text += "]";
    }

    // `kind` picks the member order of this object alone; nested values drop back to Record,
    // except the transform of an include.
    void Inline(const Json& value, Kind kind) {
        switch (value.type()) {
            case Json::value_t::object: {
                const std::vector<std::string> keys =
                    kind == Kind::Transform ? KeysInOrder(value, TransformOrder)
                    : kind == Kind::Include ? KeysInOrder(value, IncludeOrder)
                                            : KeysInOrder(value, RecordOrder);
                text += "{";
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    if (i) text += ", ";
                    Key(keys[i]);
                    const bool transform = kind == Kind::Include && keys[i] == "transform";
                    Inline(value[keys[i]], transform ? Kind::Transform : Kind::Record);
                }
                text += "}";
                return;
            }
            case Json::value_t::array:
                text += "[";
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (i) text += ", ";
                    Inline(value[i], Kind::Record);
                }
                text += "]";
                return;
            case Json::value_t::number_float:
                text += CanonicalText::Number(value.get<double>());
                return;
            // Integers take this branch too and never pass through a double, so they stay exact
            // even beyond 2^53.
            default:
                text += value.dump();
                return;
        }
    }
};

/// The shortest decimal that reads back as `value` (a float).
std::string ShortestFloat(float value) {
    char digits[32];
    // Nine significant digits are enough to restore any finite float, so the loop ends with a
    // usable text even without an early match.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(digits, nullptr) == value) break;
    }
    return digits;
}

}  // namespace

std::string CanonicalText::Number(double value) {
    // The bound keeps the integer cast in range, and the cast drops the sign of -0.0. NaN fails
    // the first comparison and infinity the second.
    if (std::floor(value) == value && std::fabs(value) < LargestWhole) {
        char whole[32];
        std::snprintf(whole, sizeof whole, "%lld", static_cast<long long>(value));
        return whole;
    }
    // A float's 0.1 widened to double is 0.10000000149011612; it converts back exactly, so it is
    // written "0.1". A double 0.1 has no exact float and takes the last return, also giving "0.1",
    // which is why rewriting changes nothing.
    const float single = static_cast<float>(value);
    // The library's own shortest form of a double, the same in every build.
    if (std::isfinite(single) && static_cast<double>(single) == value)
        return Json(std::strtod(ShortestFloat(single).c_str(), nullptr)).dump();
    return Json(value).dump();
}

std::uint64_t CanonicalText::Hash(std::string_view text) noexcept {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        // Without the unsigned cast, bytes from 0x80 up would sign-extend where char is signed,
        // and the hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string CanonicalText::HashText(std::uint64_t hash) {
    // Sixteen digits plus the terminator; zero padding keeps the length fixed, so 255 gives
    // "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string CanonicalText::Write(const Json& object) {
    Writer writer;
    writer.Block(object, 0);
    writer.text += "\n";
    // A member of a local is not moved implicitly on return, so the explicit move avoids copying
    // the whole text.
    return std::move(writer.text);
}

std::string CanonicalText::Of(std::string_view text, std::string_view file) {
    return Write(JsonFile::Read(text, file));
}

}  // namespace Orrery::Engine
