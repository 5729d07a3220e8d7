#include "Solver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "ChildRuns.h"
#include "ParRule.h"
#include "backends/headless/HeadlessDevices.h"
#include "engine/app/App.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/MonoForceField.h"
#include "game/util/Functions.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;
using nlohmann::json;

namespace {

// The first drag of a level waits for the camera to settle on it; a later section's drags wait for the
// 1 s blend to its camera.
constexpr double FirstDragAt = 1.0;
constexpr double LaterDragAfter = 1.2;
constexpr double DragSeconds = 0.5;
// A second drag starts once the first is over; a second drag of the same field re-aims it later.
constexpr double SecondDragAfter = DragSeconds + 0.1;
constexpr double ReaimAfter = 2.5;
// Game seconds a section may take before a candidate counts as not completing it.
constexpr double SectionBudget = 25.0;
// The menu before play: the start tap waits for the panel (docs/sim.md).
constexpr double MenuAllowance = 2.0;

struct FieldInfo {
    std::string path;    // from the scene's roots
    std::string name;    // the field object's name
    Transform* section;  // its section's transform: drag targets are section coordinates
};

struct SectionInfo {
    std::vector<FieldInfo> fields;
};

struct LevelInfo {
    std::string name;
    Vec2 size{0.0f}, offset{0.0f};
    std::vector<SectionInfo> sections;
    // World (x, z) of each section's origin.
    std::vector<Vec2> origins;
};

struct Drag {
    std::string path, name;
    double t = 0.0;
    Vec2 to{0.0f};  // world (x, z)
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
};

/// Loads the game at the level in this process to read its sections, fields and clamp rectangle.
LevelInfo Describe(const SimOptions& sim, int level, const std::filesystem::path& work) {
    const std::filesystem::path saves = work / "describe";
    WriteLevelSave(saves, level - 1);
    Log::SetStderrEnabled(false);
    App app(Headless::MakeDevices().devices);
    GameBoot::Start(app, {sim.assets, saves, sim.scene});
    app.Frame(static_cast<float>(sim.frameTime));
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer || level < 1 || level > static_cast<int>(layer->levels.size()))
        throw EngineError("--solve " + std::to_string(level) + ": the scene has " +
                          std::to_string(layer ? layer->levels.size() : 0) + " levels");
    const MonoLevelController* ctrl = MonoLevelController::Current();
    if (!ctrl || layer->CurLevelIndex() != level - 1)
        throw EngineError("--solve " + std::to_string(level) + ": the game did not start at that level");
    LevelInfo info;
    info.name = ctrl->Owner().Name();
    info.size = ctrl->size;
    info.offset = ctrl->offset;
    std::map<const MonoLevelSection*, std::size_t> index;
    for (const auto& handle : ctrl->sections) {
        const MonoLevelSection* section = handle.Get();
        if (!section) continue;
        index[section] = info.sections.size();
        info.sections.emplace_back();
        const Vec3 origin = section->GetTransform().Position();
        info.origins.emplace_back(origin.x, origin.z);
    }
    for (const auto& handle : ctrl->forceFields) {
        const MonoForceField* field = handle.Get();
        if (!field) continue;
        const MonoLevelSection* section = field->Owner().GetComponentInParent<MonoLevelSection>();
        auto it = index.find(section);
        if (it == index.end()) continue;
        info.sections[it->second].fields.push_back({Functions::GetFullName(field->Owner()).insert(0, 1, '/'),
                                                    field->Owner().Name(), &section->GetTransform()});
    }
    app.Stop();
    return info;
}

nlohmann::ordered_json ScriptOf(const std::vector<Drag>& drags) {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const Drag& d : drags)
        events.push_back({{"t", std::round(d.t * 100.0) / 100.0},
                          {"drag", d.path},
                          {"to", {std::round(d.to.x * 100.0) / 100.0, std::round(d.to.y * 100.0) / 100.0}},
                          {"seconds", DragSeconds}});
    return {{"events", events}};
}

Outcome ReadOutcome(const std::vector<json>& trace, int level, std::size_t searched) {
    Outcome o;
    bool playing = false;
    for (const json& line : trace) {
        const std::string type = line.value("type", "");
        const double t = line.value("t", 0.0);
        if (type == "ui_state" && line.value("state", "") == "Play" && !playing) {
            playing = true;
            o.playStart = t;
        } else if (type == "section" && line.value("level", 0) == level && line.value("section", 0) > 0) {
            o.completedAt.push_back(t - o.playStart);
        } else if (type == "analytics" && line.value("event", "") == "level_complete") {
            o.won = true;
            o.wonAt = t;
            o.completedAt.push_back(t - o.playStart);
        } else if (type == "ball_counted" && o.completedAt.size() == searched) {
            const int count = line.value("count", 0);
            if (count > o.count) {
                o.count = count;
                o.countAt = t - o.playStart;
            }
        }
    }
    o.ran = playing;
    return o;
}

/// Runs candidate scripts as child processes of this program.
class Runner {
  public:
    Runner(const SimOptions& sim, const SolveOptions& solve, const std::filesystem::path& work)
        : solve_(solve), children_(sim, work, solve.jobs) {}

    std::vector<Outcome> Run(const std::vector<std::vector<Drag>>& candidates, double seconds,
                             std::size_t searched) {
        std::vector<ChildRun> runs;
        for (const std::vector<Drag>& drags : candidates)
            runs.push_back({solve_.level - 1,
                            {"--autoplay", "--solution", "{dir}/script.json", "--until", "win", "--seconds",
                             std::to_string(seconds)},
                            {{"script.json", ScriptOf(drags).dump() + "\n"}}});
        const std::vector<ChildResult> results = children_.Run(runs);
        std::vector<Outcome> outcomes;
        for (const ChildResult& r : results) {
            outcomes.push_back(ReadOutcome(r.trace, solve_.level, searched));
            if (!outcomes.back().ran) throw EngineError("--solve: a run never started play");
        }
        return outcomes;
    }

    std::size_t Runs() const noexcept { return children_.Runs(); }

  private:
    const SolveOptions& solve_;
    ChildRuns children_;
};

/// Better: completes the searched section, sooner; otherwise counts more balls, sooner; then fewer
/// drags (the candidate list is in that order, so the earlier candidate wins a tie).
bool Better(const Outcome& a, const Outcome& b, std::size_t searched) {
    const bool ca = a.completedAt.size() > searched, cb = b.completedAt.size() > searched;
    if (ca != cb) return ca;
    if (ca) return a.completedAt[searched] < b.completedAt[searched] - 1e-9;
    if (a.count != b.count) return a.count > b.count;
    return a.countAt < b.countAt - 1e-9;
}

/// Grid points along one axis of the rectangle, centred on it.
std::vector<float> Axis(float centre, float extent, double step) {
    const int n = static_cast<int>(std::floor(extent / step + 1e-6)) + 1;
    std::vector<float> points;
    for (int i = 0; i < n; ++i)
        points.push_back(centre + static_cast<float>((i - (n - 1) * 0.5) * step));
    return points;
}

/// The drags after the first `from`, for progress lines.
std::string Summary(const std::vector<Drag>& drags, std::size_t from) {
    if (drags.size() <= from) return "no drag";
    std::string text;
    char buf[160];
    for (std::size_t i = from; i < drags.size(); ++i) {
        const Drag& d = drags[i];
        std::snprintf(buf, sizeof buf, "%s%s to (%.2f, %.2f) at %.2f s", text.empty() ? "" : ", ",
                      d.name.c_str(), d.to.x, d.to.y, d.t);
        text += buf;
    }
    return text;
}

}  // namespace

int Solve(const SimOptions& sim, const SolveOptions& solve) {
    const auto wallStart = std::chrono::steady_clock::now();
    const WorkDir scratch("orrery-solve");
    const std::filesystem::path& work = scratch.path;
    const LevelInfo level = Describe(sim, solve.level, work);
    Runner runner(sim, solve, work);
    const std::vector<float> xs = Axis(level.offset.x, level.size.x, solve.grid);
    const std::vector<float> zs = Axis(level.offset.y, level.size.y, solve.grid);

    std::vector<Drag> best;  // the drags of the sections searched so far
    double sectionStart = 0.0;
    Outcome last;
    for (std::size_t k = 0; k < level.sections.size(); ++k) {
        const auto sectionWall = std::chrono::steady_clock::now();
        const SectionInfo& section = level.sections[k];
        const Vec2 origin = level.origins[k];
        const double firstAt = sectionStart + (k == 0 ? FirstDragAt : LaterDragAfter);
        auto dragsOf = [&](const FieldInfo& f, double t) {
            std::vector<Drag> drags;
            for (float x : xs)
                for (float z : zs)
                    drags.push_back({f.path, f.name, t, origin + Vec2(x, z)});
            return drags;
        };
        std::vector<std::vector<Drag>> candidates{best};
        for (const FieldInfo& f : section.fields)
            for (const Drag& d : dragsOf(f, firstAt)) {
                candidates.push_back(best);
                candidates.back().push_back(d);
            }
        const double seconds = sectionStart + SectionBudget + MenuAllowance;
        std::vector<Outcome> outcomes = runner.Run(candidates, seconds, k);
        // The best with a drag (candidate 0 is none) carries the second drag, even when no drag is better.
        std::size_t pick = 0, dragged = candidates.size() > 1 ? 1 : 0;
        for (std::size_t i = 1; i < outcomes.size(); ++i) {
            if (Better(outcomes[i], outcomes[pick], k)) pick = i;
            if (Better(outcomes[i], outcomes[dragged], k)) dragged = i;
        }
        std::vector<Drag> chosen = candidates[pick];
        Outcome outcome = outcomes[pick];

        const bool completed = outcome.completedAt.size() > k;
        if ((solve.secondDrag || !completed) && dragged > 0) {
            const std::vector<Drag> base = candidates[dragged];
            const Drag& first = base.back();
            std::vector<std::vector<Drag>> seconds2;
            for (const FieldInfo& f : section.fields) {
                const bool same = f.path == first.path;
                if (same && section.fields.size() > 1) continue;
                for (const Drag& d : dragsOf(f, first.t + (same ? ReaimAfter : SecondDragAfter))) {
                    seconds2.push_back(base);
                    seconds2.back().push_back(d);
                }
            }
            const std::vector<Outcome> more = runner.Run(seconds2, seconds + ReaimAfter, k);
            for (std::size_t i = 0; i < more.size(); ++i)
                if (Better(more[i], outcome, k)) {
                    outcome = more[i];
                    chosen = seconds2[i];
                }
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sectionWall).count();
        if (outcome.completedAt.size() <= k) {
            std::fprintf(stderr, "%s section %zu: no drag tried completes it (best: %d balls, %s); %.1f s\n",
                         level.name.c_str(), k, outcome.count, Summary(chosen, best.size()).c_str(), wall);
            return 1;
        }
        sectionStart = outcome.completedAt[k];
        std::fprintf(
            stderr, "%s section %zu: completed at %.2f s of play with %s (%zu runs so far, %.1f s)\n",
            level.name.c_str(), k, sectionStart, Summary(chosen, best.size()).c_str(), runner.Runs(), wall);
        best = chosen;
        last = outcome;
    }
    if (!last.won) {
        std::fprintf(stderr, "%s: the last section completed but the level was not won\n",
                     level.name.c_str());
        return 1;
    }
    // The limit leaves room for slower machines' frame pacing: a quarter more and five seconds, in
    // whole fives; the par is the rule's (ParRule.h), from the script played late.
    const double limit = std::ceil((last.wonAt * 1.25 + 5.0) / 5.0) * 5.0;
    const nlohmann::ordered_json script = ScriptOf(best);
    const std::filesystem::path scriptFile = work / "solution.json";
    std::ofstream(scriptFile) << script.dump() << "\n";
    const SolutionReplays rated =
        ReplaySolutions(sim, {solve.level - 1}, {ThreeStarLateness, ParLateness, TwoStarLateness}, scriptFile)
            .front();
    const int par = ParOf(rated);
    for (const Replay& late : rated.late)
        std::fprintf(stderr, "%s: with every drag %.1f s late: %s\n", level.name.c_str(), late.late,
                     Describe(late).c_str());
    if (par == 0) {
        std::fprintf(stderr, "%s: the solution is lost when its drags come late; no par\n",
                     level.name.c_str());
        return 1;
    }
    const Replay* late2 = rated.Late(TwoStarLateness);
    if (!late2->won || late2->seconds > 2.0 * par)
        std::fprintf(stderr, "%s: with every drag %.1f s late the solution earns fewer than two stars\n",
                     level.name.c_str(), TwoStarLateness);
    std::ostringstream text;
    text << "{\n  \"timeLimit\": " << limit << ",\n  \"par\": " << par << ",\n  \"events\": [";
    for (std::size_t i = 0; i < script["events"].size(); ++i)
        text << (i ? ",\n    " : "\n    ") << script["events"][i].dump(-1).c_str();
    text << "\n  ]\n}\n";
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::fprintf(stderr, "%s: won at %.2f s from launch (%.2f s of play), par %d s, %zu runs, %.1f s\n",
                 level.name.c_str(), last.wonAt, last.wonAt - last.playStart, par, runner.Runs(), wall);
    if (solve.out.empty()) {
        std::fputs(text.str().c_str(), stdout);
    } else {
        std::ofstream out(solve.out, std::ios::binary);
        out << text.str();
        if (!out) throw StorageError(solve.out.string() + ": cannot write the solution");
    }
    return 0;
}

}  // namespace Orrery::Sim
