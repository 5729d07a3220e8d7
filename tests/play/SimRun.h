#pragma once
// The built headless runner (orrery-sim) run as a child process, and the shipped content it plays: the
// levels listed by the game scene with their solution scripts, and the save file's level index.

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orrery::Testing {

/// What one run of orrery-sim left behind.
struct SimRun {
    /// The exit status (0 done as asked, 1 --until not reached, 2 bad content, 3 failed while running).
    int status = -1;
    /// The trace, one JSON object per line.
    std::vector<nlohmann::json> trace;
    /// Everything written to standard error, and to standard output (a trace on standard output too).
    std::string errors;
    std::string output;

    /// The trace lines of one type, in order.
    std::vector<nlohmann::json> OfType(std::string_view type) const;
    /// Analytics events as "level_complete 2", in order.
    std::vector<std::string> Analytics() const;
    /// UI states in order.
    std::vector<std::string> UiStates() const;
    /// Everything about the run for a failure message: status, standard error, the trace without logs.
    std::string Describe() const;
};

/// Runs orrery-sim with `args` (the trace goes to a file in `work` unless `args` name one) and waits for it.
/// `environment` holds "NAME=value" entries that the child gets on top of (or instead of) this process's.
SimRun RunSim(const std::vector<std::string>& args, const std::filesystem::path& work,
              const std::vector<std::string>& environment = {});

/// An orrery-sim child still running; killed (SIGKILL) and reaped if it goes before Finish.
class RunningSim {
  public:
    RunningSim(int pid, std::filesystem::path traceFile, std::filesystem::path errorFile,
               std::filesystem::path outputFile)
        : pid_(pid),
          traceFile_(std::move(traceFile)),
          errorFile_(std::move(errorFile)),
          outputFile_(std::move(outputFile)) {}
    RunningSim(RunningSim&& other) noexcept
        : pid_(std::exchange(other.pid_, 0)),
          traceFile_(std::move(other.traceFile_)),
          errorFile_(std::move(other.errorFile_)),
          outputFile_(std::move(other.outputFile_)) {}
    RunningSim(const RunningSim&) = delete;
    RunningSim& operator=(const RunningSim&) = delete;
    RunningSim& operator=(RunningSim&&) = delete;
    ~RunningSim();

    int Pid() const noexcept { return pid_; }
    /// Waits for the child to end and collects what it left behind.
    SimRun Finish();

  private:
    int pid_;
    std::filesystem::path traceFile_, errorFile_, outputFile_;
};

/// Starts orrery-sim as RunSim does, without waiting for it.
RunningSim StartSim(const std::vector<std::string>& args, const std::filesystem::path& work,
                    const std::vector<std::string>& environment = {});

/// One level of the shipped game scene.
struct ShippedLevel {
    /// 0-based place in the level cycle.
    int index = 0;
    /// The level object's name ("Level 1").
    std::string name;
    /// The solution script, relative to the assets folder.
    std::string solution;
    /// Game seconds from launch within which autoplay must win the level (the script's "timeLimit").
    double timeLimit = 0.0;
};

inline void PrintTo(const ShippedLevel& level, std::ostream* os) {
    *os << level.name;
}

/// The levels of assets/scenes/game.json in play order, read from its LayerLevels component.
std::vector<ShippedLevel> ShippedLevels();

/// Copies the shipped assets to `work`/assets and rewrites their levels/level1.json as `change` edits it
/// (which may also write other files into the copy); returns the copy's folder.
std::filesystem::path AssetsWithFirstLevel(
    const std::filesystem::path& work,
    const std::function<void(nlohmann::json& level, const std::filesystem::path& assets)>& change);

/// Writes a save file that starts the game at `levelIndex`.
void WriteLastLevelIndex(const std::filesystem::path& saveDir, int levelIndex);
/// The "LastLevelIndex" of the save file in `saveDir`.
int ReadLastLevelIndex(const std::filesystem::path& saveDir);
/// The save file in `saveDir`: tags to {"type", "value"}.
nlohmann::json ReadSave(const std::filesystem::path& saveDir);

}  // namespace Orrery::Testing
