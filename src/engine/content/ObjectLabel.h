#pragma once
// The names that lead to the object a JSON pointer of a content file stands in, so that a problem line
// says which object it is about without the reader counting array entries:
//   levels/level7.json: /children/0/children/5/components/1 (Section 0/Wall Left): ...
// Below an object file's root the path starts at the root's children (the root itself is named by its
// own name); in a scene file it starts at the scene's roots.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Orrery::Engine {

class ObjectLabel {
  public:
    ObjectLabel() = delete;

    /// The name of the object an include without a "name" builds (its file's root name), or "".
    using IncludedName = std::function<std::string(const std::string& includePath)>;

    /// The label of `pointer` in `file` (a scene file when `scene`); "" when the pointer is outside every
    /// object, or an object on the way has no name.
    static std::string Of(const nlohmann::json& file, bool scene, std::string_view pointer,
                          const IncludedName& includedName);
};

}  // namespace Orrery::Engine
