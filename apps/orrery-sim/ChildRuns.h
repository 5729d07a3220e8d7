#pragma once
// Runs of this same program as child processes, several at once: the solver's candidates and the replays
// that rate a level's solution. Each run gets a folder of its own with a save that starts the game at the
// level, its trace and its standard error; the folder goes once the run has been read.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "WorkDir.h"

namespace Orrery::Sim {

/// What a run asks for: the level it starts at (0-based), the arguments after the ones every run gets
/// (assets, scene, frame time, save folder, trace), and files to write into its folder first (name →
/// text).
struct ChildRun {
    int levelIndex = 0;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;
};

/// A run's exit status and trace, one JSON object per line.
struct ChildResult {
    int status = 0;
    std::vector<nlohmann::json> trace;
};

class ChildRuns {
  public:
    /// Runs go in folders under `work`, `jobs` at a time.
    ChildRuns(const SimOptions& sim, std::filesystem::path work, int jobs);

    /// Runs every request and returns the results in the same order. A run that crashed or found its
    /// content broken (exit status above 1) is an EngineError with its standard error. In a request's
    /// arguments, "{dir}" stands for the run's own folder.
    std::vector<ChildResult> Run(const std::vector<ChildRun>& runs);

    std::size_t Runs() const noexcept { return runs_; }

  private:
    std::filesystem::path Dir(std::size_t i) const;
    int Spawn(std::size_t i, const ChildRun& run);

    const SimOptions& sim_;
    std::filesystem::path work_;
    std::filesystem::path self_;
    int jobs_;
    std::size_t runs_ = 0;
};

/// Largest trace file read back (64 MiB, far more than a level's run writes).
inline constexpr std::size_t maxTraceBytes = std::size_t{64} << 20;
/// A trace file, one JSON object per line (lines that are not JSON are skipped); a ContentError when it
/// cannot be read (not a regular file, or larger than maxTraceBytes).
std::vector<nlohmann::json> ReadTraceFile(const std::filesystem::path& file);

/// Writes a save file in `saveDir` (created) that starts the game at `levelIndex`.
void WriteLevelSave(const std::filesystem::path& saveDir, int levelIndex);

}  // namespace Orrery::Sim
