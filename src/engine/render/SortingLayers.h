#pragma once
// The project's sorting layers: named bands that decide which renderers draw over which, before their
// sorting order is compared. Layers later in the list draw over earlier ones; "Default" is always in the
// table (first unless the project places it elsewhere).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orrery::Engine {

class SortingLayers {
  public:
    static constexpr std::string_view DefaultName = "Default";

    /// The layers in drawing order (transient: changed by SetNames and Reset).
    static std::span<const std::string> Names() noexcept;
    /// Position of the named layer in drawing order, or -1 when there is no such layer.
    static int IndexOf(std::string_view name) noexcept;
    /// Replaces the table; "Default" is put first when missing. Throws EngineError for an empty or a
    /// repeated name.
    static void SetNames(std::vector<std::string> names);
    /// Back to the single "Default" layer.
    static void Reset();

  private:
    static std::vector<std::string>& Table();
};

}  // namespace Orrery::Engine
