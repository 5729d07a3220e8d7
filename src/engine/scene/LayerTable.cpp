/*
 * Holds one program-wide table of 32 layer names and turns names into indices and bit masks. Fill
 * writes the shipped names both on first use and on Reset.
 */
#include "engine/scene/LayerTable.h"

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {
void Fill(std::array<std::string, LayerTable::Count>& names) {
    // Cleared first, so that Reset also drops names given to the free layers.
    names.fill({});
    names[0] = "Default";
    names[5] = "UI";
    names[8] = "Floor";
    names[9] = "Selector";
    names[10] = "Ball";
    names[11] = "Obstacle";
}
}  // namespace

std::array<std::string, LayerTable::Count>& LayerTable::Names() {
    static std::array<std::string, Count> names = [] {
        std::array<std::string, Count> n;
        Fill(n);
        return n;
    }();
    return names;
}

int LayerTable::NameToLayer(std::string_view name) noexcept {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // layer 1 in the shipped table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) noexcept {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < Count ? Names()[static_cast<std::size_t>(layer)] : none;
}

void LayerTable::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= Count)
        throw EngineError("physics layer " + std::to_string(layer) + " is out of range 0..31");
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

std::uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) noexcept {
    // With the shipped names, "UI" and "Ball" set bits 5 and 10: 32 + 1024 = 1056.
    std::uint32_t mask = 0;
    for (std::string_view n : names)
        mask |= MaskOf(NameToLayer(n));
    return mask;
}

void LayerTable::Reset() {
    Fill(Names());
}

}  // namespace Orrery::Engine
