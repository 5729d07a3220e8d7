#pragma once
// The 32 named physics layers of the project. The shipped table names "Default", "UI", "Floor",
// "Selector", "Ball" and "Obstacle"; the others are free.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orrery::Engine {

class LayerTable {
  public:
    static constexpr int Count = 32;

    /// Index of the layer with this name, or -1 when there is none.
    static int NameToLayer(std::string_view name) noexcept;
    /// Name of a layer ("" for an unnamed or out-of-range index).
    static const std::string& LayerToName(int layer) noexcept;
    static void SetName(int layer, std::string name);
    /// Mask with the bits of the named layers (unknown names add nothing).
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names) noexcept;
    /// Mask holding one layer; 0 for -1 or an out-of-range index, so a ray restricted to it hits nothing.
    static std::uint32_t MaskOf(int layer) noexcept {
        return layer >= 0 && layer < Count ? (1u << static_cast<unsigned>(layer)) : 0u;
    }
    /// Back to the shipped table.
    static void Reset();

  private:
    static std::array<std::string, Count>& Names();
};

}  // namespace Orrery::Engine
