#pragma once
// Command line of the headless runner.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Orrery::Sim {

/// The solver's options (orrery-sim --solve).
struct SolveOptions {
    /// 1-based level number in the scene's play order (0: no search).
    int level = 0;
    /// Grid spacing in world units.
    double grid = 1.0;
    /// Runs at once.
    int jobs = 4;
    /// Also try a second drag on top of the best first one, even when one drag already wins.
    bool secondDrag = false;
    /// Where the script goes (empty: standard output).
    std::filesystem::path out;
};

struct SimOptions {
    /// Bounds of --frame-time, --seconds and --until levels:N.
    static constexpr double minFrameTime = 1e-4;
    static constexpr double maxFrameTime = 1.0;
    static constexpr double maxSeconds = 1e6;
    static constexpr double maxLevels = 1e6;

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
    /// Autoplay plays this script for every level instead of the level's own solution.
    std::filesystem::path solution;
    /// Autoplay's first tap on the main menu goes to this button instead of start ("ButtonDaily").
    std::string firstTap;
    /// Autoplay plays every drag this many seconds late, counted from its section's opening in the
    /// on-time run traced in `lateBase` (negative: on time).
    double late = -1.0;
    std::filesystem::path lateBase;
    /// Rate level N's solution (1-based; 0: none): its win with every drag late, and the par that gives.
    int par = 0;
    SolveOptions solve;
    /// A level file played as the game's only level (empty: the scene's levels).
    std::filesystem::path level;
    /// Measure level N's difficulty (1-based; 0: none), or every level (-1); `record` writes the result
    /// into the levels' ratings file.
    int rate = 0;
    bool record = false;
    /// Make a level from a seed at a difficulty (hundredths), or the daily level of a date ("2026-03-01").
    bool generate = false;
    std::uint64_t seed = 0;
    std::int32_t difficulty = 300;
    std::string daily;
    /// Print the code of a level file (with its solution), write the level of a code, or play the level
    /// of a code (CODE, or "@FILE" for a file holding one); every code is proven first.
    std::filesystem::path exportCode;
    std::string importCode;
    std::string code;
    /// The solution autoplay plays for every level, held in memory (a code's own).
    std::string solutionText;
    /// Make this many levels in slices of wall-clock time and print how long the slices took (0: no).
    int sliceTimes = 0;
    /// Load the scene and check every level's layout, without playing.
    bool check = false;
    bool help = false;
    bool version = false;
};

/// Parses the arguments; a bad argument gives an error message in `error` (and no options).
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);

/// The usage text.
const char* SimUsage();

}  // namespace Orrery::Sim
