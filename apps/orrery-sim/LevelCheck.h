#pragma once
// orrery-sim --check: loads the scene with every level it includes, which runs the loader's content
// checks, and then checks what the loader cannot see in one component: a receiver that needs more balls
// than it has seats, a spawner whose launch line leaves the floor at once, and objects of a section that
// stand outside its floor. Nothing is played.

#include <string>
#include <vector>

#include "SimOptions.h"

namespace Orrery::Engine {
class Scene;
}

namespace Orrery::Sim {

/// The layout problems of every level in a loaded scene, one line each:
/// "<scene file>: <object path>: <message>".
std::vector<std::string> CheckLevels(const Engine::Scene& scene, const std::string& sceneFile);

/// Runs the check; problems go to standard error. Returns the exit status: 0 without problems, 2 with.
int Check(const SimOptions& options);

}  // namespace Orrery::Sim
