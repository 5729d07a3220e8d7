#pragma once
// The play model (PlayModel.h) of a level file: its sections, their walls, holes, fields, spawner and
// receiver, read from the level's JSON as the loader would build them. The generator reads its own
// levels back through it, so the model it proves a level with is the level it writes; a hand-made level
// of the same pieces can be modelled too (to compare the model with the game).

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/levelgen/PlayModel.h"

namespace Orrery::Source {

struct LevelModel {
    std::vector<ModelSection> sections;
    ModelRules rules;
    /// World (x, z) of each section's origin: drag targets in scripts are world points.
    std::vector<double> originX, originZ;
    /// Each section's field objects' names, in model order ("Field A").
    std::vector<std::vector<std::string>> fieldNames;
    /// Each section's object name ("Section 0").
    std::vector<std::string> sectionNames;
};

/// Reads `level` (a level file's JSON). False, with the reason in `why`, when the level holds something
/// the model does not play (a teleport, a trampoline, a forwarder, a turned wall) or lacks a section's
/// spawner or receiver.
bool ReadLevelModel(const nlohmann::json& level, LevelModel& model, std::string& why);

/// The forward (x, z) of a yaw in degrees, for the multiples of 45 the model knows; false otherwise.
bool YawForward(double yaw, double& x, double& z);

}  // namespace Orrery::Source
