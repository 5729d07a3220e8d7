#pragma once
// What the solver and the difficulty measure share: a level's sections and force fields as the game
// builds them, candidate drags played as child runs of this program, and what each run showed.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildRuns.h"
#include "SimOptions.h"
#include "engine/core/Math.h"

namespace Orrery::Engine {
class Transform;
}

namespace Orrery::Sim {

// The first drag of a level waits for the camera to settle on it; a later section's drags wait for the
// 1 s blend to its camera; each drag takes half a second.
inline constexpr double FirstDragAt = 1.0;
inline constexpr double LaterDragAfter = 1.2;
inline constexpr double DragSeconds = 0.5;
// A second drag starts once the first is over; a second drag of the same field re-aims it later.
inline constexpr double SecondDragAfter = DragSeconds + 0.1;
inline constexpr double ReaimAfter = 2.5;
// Game seconds a section may take before a candidate counts as not completing it.
inline constexpr double SectionBudget = 25.0;
// The menu before play: the start tap waits for the panel (docs/sim.md).
inline constexpr double MenuAllowance = 2.0;

struct FieldInfo {
    std::string path;  // from the scene's roots
    std::string name;  // the field object's name
};

struct SectionInfo {
    std::vector<FieldInfo> fields;
};

struct LevelInfo {
    std::string name;
    Engine::Vec2 size{0.0f}, offset{0.0f};
    std::vector<SectionInfo> sections;
    /// World (x, z) of each section's origin.
    std::vector<Engine::Vec2> origins;
};

struct Drag {
    std::string path, name;
    double t = 0.0;
    Engine::Vec2 to{0.0f};  // world (x, z)
};

/// What one run showed: when (seconds from the start of play) each section was completed, and the
/// highest count of the section being searched.
struct Outcome {
    bool ran = false;
    std::vector<double> completedAt;
    int count = 0;
    double countAt = 0.0;
    double playStart = 0.0;
    bool won = false;
    double wonAt = 0.0;  // from launch
    bool Completes(std::size_t section) const noexcept { return completedAt.size() > section; }
};

/// Loads the game at level `level` (1-based) in this process to read its sections, fields and clamp
/// rectangle; `what` names the option for errors ("--solve").
LevelInfo DescribeLevel(const SimOptions& sim, int level, const std::filesystem::path& work,
                        const std::string& what);

/// Runs candidate scripts as child runs, `jobs` at once.
class DragRunner {
  public:
    DragRunner(const SimOptions& sim, int level, const std::filesystem::path& work, int jobs)
        : level_(level), children_(sim, work, jobs) {}
    /// One outcome per candidate, in order; `seconds` is each run's limit, `searched` the section whose
    /// balls are counted.
    std::vector<Outcome> Run(const std::vector<std::vector<Drag>>& candidates, double seconds,
                             std::size_t searched);
    std::size_t Runs() const noexcept { return children_.Runs(); }

  private:
    int level_;
    ChildRuns children_;
};

/// Better: completes the searched section, sooner; otherwise counts more balls, sooner (the earlier
/// candidate wins a tie).
bool Better(const Outcome& a, const Outcome& b, std::size_t searched);

/// The drags after the first `from`, for progress lines.
std::string Summary(const std::vector<Drag>& drags, std::size_t from);

/// The drags of a section's fields at `t` to every point of a grid `spacing` apart over the level's
/// clamp rectangle, section `k`'s origin added.
std::vector<Drag> GridDrags(const LevelInfo& level, std::size_t k, const FieldInfo& field, double t,
                            double spacing);

/// A section's single drags on top of `base` (the drags of the sections before it): no drag, then each
/// field's drag at `t` to every point of a grid `spacing` apart, each played; `pick` is the best
/// outcome, `dragged` the best with a drag.
struct SectionSweep {
    std::vector<std::vector<Drag>> candidates;
    std::vector<Outcome> outcomes;
    std::size_t pick = 0, dragged = 0;
};
SectionSweep SweepSection(DragRunner& runner, const LevelInfo& level, std::size_t k,
                          const std::vector<Drag>& base, double t, double seconds, double spacing);

/// A solution script of drags (times and targets rounded to hundredths).
nlohmann::ordered_json ScriptOf(const std::vector<Drag>& drags);

}  // namespace Orrery::Sim
