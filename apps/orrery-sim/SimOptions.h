#pragma once
// Command line of the headless runner.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Orrery::Sim {

struct SimOptions {
    std::filesystem::path assets;
    std::string scene = "scenes/game.json";
    std::filesystem::path saveDir;
    bool saveDirGiven = false;
    double frameTime = 1.0 / 60.0;
    double seconds = 120.0;
    /// Stop at the N-th level completion (0: run for `seconds`).
    int untilLevels = 0;
    std::filesystem::path trace;  // empty: standard output
    std::filesystem::path script;
    bool autoplay = false;
    bool help = false;
    bool version = false;
};

/// Parses the arguments; a bad argument gives an error message in `error` (and no options).
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);

/// The usage text.
const char* SimUsage();

}  // namespace Orrery::Sim
