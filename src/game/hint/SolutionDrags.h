#pragma once
// The drags of a level's shipped solution script ("levels/<level>.solution.json", the format of
// docs/sim.md), as the hint shows them: which force field goes where, over how long, in the script's
// order. Steps other than drags (taps, keys, pointer moves) are no part of a hint and are passed over.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Orrery::Source {

struct SolutionDrag {
    /// The field's scene path from the scene's roots ("/Levels/Level 1/Section 0/Field A").
    std::string field;
    /// The floor point (world x, z) the field is dragged to.
    Engine::Vec2 to{0.0f};
    /// How long the drag takes, seconds.
    float seconds = 0.5f;
};

class SolutionDrags {
  public:
    SolutionDrags() = delete;

    /// The asset path of the solution of the level whose root object is named `levelName`: its letters
    /// and digits in lower case ("Level 12" gives "levels/level12.solution.json").
    static std::string FileFor(std::string_view levelName);
    /// The drags of the solution at asset path `file`; empty when there is no such file. A file that is
    /// not a solution script is a ContentError of "file: /pointer: message" lines.
    static std::vector<SolutionDrag> Load(const std::string& file);
    /// The drags of the script text `text` read from `file`; problems as for Load.
    static std::vector<SolutionDrag> Parse(std::string_view text, std::string_view file);
};

}  // namespace Orrery::Source
