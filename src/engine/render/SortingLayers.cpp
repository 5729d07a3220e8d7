/*
 * Keeps one program-wide list of layer names, where a name's position is its drawing rank. Lookups
 * scan the list, and SetNames checks a whole new list before it replaces the old one.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

std::vector<std::string>& SortingLayers::Table() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<std::string> table{std::string(DefaultName)};
    return table;
}

std::span<const std::string> SortingLayers::Names() noexcept {
    return Table();
}

int SortingLayers::IndexOf(std::string_view name) noexcept {
    const std::vector<std::string>& table = Table();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == name) return static_cast<int>(i);
    return -1;
}

void SortingLayers::SetNames(std::vector<std::string> names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Throwing from this loop leaves the current table as it was.
        if (names[i].empty()) throw EngineError("sorting layer " + std::to_string(i) + " has no name");
        // Searches only the names before this one: for A, B, A the repeat is found at i = 2.
        if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
            names.begin() + static_cast<std::ptrdiff_t>(i))
            throw EngineError("sorting layer \"" + names[i] + "\" is named twice");
    }
    if (std::find(names.begin(), names.end(), DefaultName) == names.end())
        names.insert(names.begin(), std::string(DefaultName));
    Table() = std::move(names);
}

void SortingLayers::Reset() {
    Table() = {std::string(DefaultName)};
}

}  // namespace Orrery::Engine
