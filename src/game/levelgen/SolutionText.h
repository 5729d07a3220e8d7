#pragma once
// The text of a solution script as the tools write it: its time limit and par, then one drag a line.
// Numbers are written as the canonical text writes them, so a script made by the generator is the same
// bytes in every build.

#include <string>
#include <vector>

namespace Orrery::Source {

struct ScriptDrag {
    double t = 0.0;
    std::string path;  // the field, from the scene's roots
    double x = 0.0, z = 0.0;
    double seconds = 0.5;
};

std::string SolutionText(int timeLimit, int par, const std::vector<ScriptDrag>& drags);

/// A time limit that leaves room for slower machines' frame pacing: a quarter more than the win (seconds
/// from launch) and five seconds, in whole fives.
int TimeLimitFor(double wonFromLaunch);

}  // namespace Orrery::Source
