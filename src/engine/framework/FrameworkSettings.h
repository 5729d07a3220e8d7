#pragma once
// The framework's default settings: the data assets a scene plugs in (their asset paths, in order).
// The game scene file's "dataAssets" list is the usual source; tools read the first entry.

#include <string>
#include <vector>

namespace Orrery::Engine {

class FrameworkSettings {
  public:
    static std::vector<std::string>& DataAssetPaths() noexcept {
        static std::vector<std::string> paths{"data/game_main.json"};
        return paths;
    }
};

}  // namespace Orrery::Engine
