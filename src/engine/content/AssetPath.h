#pragma once
// Asset paths name files inside the assets folder: relative, forward slashes, no "." or ".."
// segments ("templates/ball.json", "Fonts/DejaVuSans.ttf"). Content can never name anything outside
// the folder; a path that tries is an error, never quietly repaired.

#include <string>
#include <string_view>

namespace Orrery::Engine {

class AssetPath {
  public:
    /// Why `path` is not a valid asset path, or "" when it is one.
    static std::string Problem(std::string_view path);
    /// `path` as a valid folder prefix: "" stays "", "Localization" becomes "Localization/".
    static std::string AsFolder(std::string_view path);
};

}  // namespace Orrery::Engine
