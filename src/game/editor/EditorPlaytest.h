#pragma once
// "Test" and "Play" of a level made in the editor: its file is built into the running game beside the
// game's own levels (GuestLevel), through every check of the loader, and played at once from its start;
// its wins are the level's own, never the progress of the game's levels. One tap back takes it away and
// chooses again the game's own level the player was on.

#include <string>
#include <string_view>

namespace Orrery::Source {

class LayerDefault;

class EditorPlaytest {
  public:
    /// Builds `levelText` (the file `file`, as problems name it: "my-levels/3.json") with its solution
    /// (for the hint; may be empty) and plays it. A ContentError with the loader's problems, naming
    /// `file`, when it cannot be built: nothing is added or played then.
    static EditorPlaytest Start(LayerDefault& layer, const std::string& levelText,
                                const std::string& solutionText, std::string_view file);
    /// Takes the level away (when it is still there) and chooses again the level the player was on.
    void Back(LayerDefault& layer) const;

    /// The level's index among the layer's levels, and the level the player was on.
    int index = -1;
    int home = 0;
};

}  // namespace Orrery::Source
