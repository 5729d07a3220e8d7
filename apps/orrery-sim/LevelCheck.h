#pragma once
// orrery-sim --check: loads the scene with every level it includes, which runs the loader's content
// checks, and then checks what the loader cannot see in one component: a receiver that needs more balls
// than it has seats, a spawner whose launch line leaves the floor at once, and objects of a section that
// stand outside its floor. Nothing is played.

#include <cstdint>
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

/// How far a level's difficulty may fall below the one before it in its set, and rise above it, in
/// hundredths of the score (LevelRating): one bit is twice as many working moves, three bits eight times
/// fewer.
inline constexpr std::int32_t RampFall = 100;
inline constexpr std::int32_t RampRise = 300;

/// Runs the check; problems go to standard error, then warnings about the sets' difficulty ramp (which
/// do not change the exit status). Returns the exit status: 0 without problems, 2 with.
int Check(const SimOptions& options);

}  // namespace Orrery::Sim
