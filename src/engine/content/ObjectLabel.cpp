/*
 * Turns a JSON pointer into a readable label such as "Level/Door" by walking the parsed file along
 * the pointer and joining object names with slashes. Steps splits the pointer, Element follows one
 * array step and NameOf names the object reached. Steps past the last object, such as a component
 * or a field, leave the label as it is, while an object on the way without a usable name makes it
 * empty.
 */
#include "engine/content/ObjectLabel.h"

#include <vector>

namespace Orrery::Engine {

namespace {

using Json = nlohmann::json;

// The pointer's steps; "/" (the whole file) has none.
std::vector<std::string_view> Steps(std::string_view pointer) {
    std::vector<std::string_view> steps;
    while (!pointer.empty() && pointer.front() == '/') {
        pointer.remove_prefix(1);
        const std::size_t end = pointer.find('/');
        steps.push_back(pointer.substr(0, end));
        // The rest keeps its leading slash, which the loop tests for: "/objects/0" gives "objects"
        // and leaves "/0".
        pointer = end == std::string_view::npos ? std::string_view() : pointer.substr(end);
    }
    return steps;
}

// The element of the array member `key` of `j` that `index` names, if it is an object.
const Json* Element(const Json& j, std::string_view key, std::string_view index) {
    // At most nine digits keep the value within 999999999, so stoul cannot overflow.
    if (index.empty() || index.find_first_not_of("0123456789") != std::string_view::npos || index.size() > 9)
        return nullptr;
    const auto array = j.find(key);
    if (array == j.end() || !array->is_array()) return nullptr;
    const std::size_t i = std::stoul(std::string(index));
    if (i >= array->size() || !(*array)[i].is_object()) return nullptr;
    return &(*array)[i];
}

std::string NameOf(const Json& object, const ObjectLabel::IncludedName& includedName) {
    // A name member decides alone: one that is not a string gives an empty name even beside an
    // include.
    if (const auto name = object.find("name"); name != object.end())
        return name->is_string() ? name->get<std::string>() : std::string();
    if (const auto include = object.find("include"); include != object.end() && include->is_string())
        return includedName ? includedName(include->get<std::string>()) : std::string();
    return {};
}

}  // namespace

std::string ObjectLabel::Of(const Json& file, bool scene, std::string_view pointer,
                            const IncludedName& includedName) {
    if (!file.is_object()) return {};
    const std::vector<std::string_view> steps = Steps(pointer);
    std::size_t at = 0;
    const Json* object = &file;
    std::string label;
    if (scene) {
        if (steps.size() < 2 || steps[0] != "objects" || !(object = Element(file, "objects", steps[1])))
            return {};
        label = NameOf(*object, includedName);
        if (label.empty()) return {};
        at = 2;
    }
    // Each round takes two steps. For "/objects/0/children/2/components/1" in a scene it starts at
    // step 2, adds the name of child 2 and stops at "components".
    for (; at + 1 < steps.size() && steps[at] == "children"; at += 2) {
        const Json* child = Element(*object, "children", steps[at + 1]);
        if (!child) break;
        const std::string name = NameOf(*child, includedName);
        if (name.empty()) return {};
        if (!label.empty()) label += '/';
        label += name;
        object = child;
    }
    // Still at an object file's root: the root by its own name.
    if (!scene && object == &file) return NameOf(file, includedName);
    return label;
}

}  // namespace Orrery::Engine
