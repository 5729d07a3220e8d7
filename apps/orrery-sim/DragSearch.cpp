/*
 * Finds good drags for a section by playing them. DescribeLevel boots the game in this process to
 * learn the sections and their force fields, GridDrags lays out targets, DragRunner plays each
 * candidate in a child run, and Better ranks the outcomes; SweepSection ties the last three
 * together. A run is judged by its trace alone, which ReadOutcome condenses. Levels count from 1
 * here and sections from 0, so level - 1 is passed on wherever an index is wanted.
 */
#include "DragSearch.h"

#include <cmath>
#include <cstdio>
#include <map>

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
#include "game/levelgen/DragGrid.h"
#include "game/util/Functions.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;
using nlohmann::json;

LevelInfo DescribeLevel(const SimOptions& sim, int level, const std::filesystem::path& work,
                        const std::string& what) {
    const std::filesystem::path saves = work / "describe";
    // The save selects the level, so it has to be in place before GameBoot::Start is given the
    // folder.
    WriteLevelSave(saves, level - 1);
    Log::SetStderrEnabled(false);
    App app(Headless::MakeDevices().devices);
    GameBoot::Start(app, {sim.assets, saves, sim.scene});
    app.Frame(static_cast<float>(sim.frameTime));
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    // The range can be checked only now, because the number of levels comes from the loaded scene.
    if (!layer || level < 1 || level > static_cast<int>(layer->levels.size()))
        throw EngineError(what + " " + std::to_string(level) + ": the scene has " +
                          std::to_string(layer ? layer->levels.size() : 0) + " levels");
    const MonoLevelController* ctrl = MonoLevelController::Current();
    // Guards against describing the wrong level: the sections read below would otherwise belong to
    // whichever level the game had opened.
    if (!ctrl || layer->CurLevelIndex() != level - 1)
        throw EngineError(what + " " + std::to_string(level) + ": the game did not start at that level");
    LevelInfo info;
    info.name = ctrl->Owner().Name();
    info.size = ctrl->size;
    info.offset = ctrl->offset;
    // Maps each section to its slot in info.sections. Empty handles get no slot, so slots can be
    // lower than positions in ctrl->sections; origins grows in step with sections and shares their
    // index.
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
        // A field that lies under none of the listed sections is left out of the search.
        if (it == index.end()) continue;
        info.sections[it->second].fields.push_back(
            {Functions::GetFullName(field->Owner()).insert(0, 1, '/'), field->Owner().Name()});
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

namespace {

Outcome ReadOutcome(const std::vector<json>& trace, int level, std::size_t searched) {
    Outcome o;
    bool playing = false;
    for (const json& line : trace) {
        const std::string type = line.value("type", "");
        const double t = line.value("t", 0.0);
        // Only the first change to Play sets the origin of the times; later ones are ignored.
        if (type == "ui_state" && line.value("state", "") == "Play" && !playing) {
            playing = true;
            o.playStart = t;
        } else if (type == "section" && line.value("level", 0) == level && line.value("section", 0) > 0) {
            // Reaching section n above 0 means that the one before it is done, so section 0 adds
            // nothing. The last section has no successor and is closed by level_complete: with
            // three sections, the lines for 1 and 2 and then the win give three entries.
            o.completedAt.push_back(t - o.playStart);
        } else if (type == "analytics" && line.value("event", "") == "level_complete") {
            o.won = true;
            o.wonAt = t;
            o.completedAt.push_back(t - o.playStart);
        } else if (type == "ball_counted" && o.completedAt.size() == searched) {
            // Counts matter only while exactly `searched` sections are complete, that is, while
            // the searched one is being played. The strict comparison makes countAt the moment the
            // highest count was first reached.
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

}  // namespace

std::vector<Outcome> DragRunner::Run(const std::vector<std::vector<Drag>>& candidates, double seconds,
                                     std::size_t searched) {
    std::vector<ChildRun> runs;
    // Each candidate becomes a script file in its run's own folder; ChildRuns replaces "{dir}"
    // with that folder's path.
    for (const std::vector<Drag>& drags : candidates)
        runs.push_back({level_ - 1,
                        {"--autoplay", "--solution", "{dir}/script.json", "--until", "win", "--seconds",
                         std::to_string(seconds)},
                        {{"script.json", ScriptOf(drags).dump() + "\n"}}});
    const std::vector<ChildResult> results = children_.Run(runs);
    std::vector<Outcome> outcomes;
    for (const ChildResult& r : results) {
        outcomes.push_back(ReadOutcome(r.trace, level_, searched));
        // Without this, a run that never reached play would pass for a candidate that merely
        // counted no balls.
        if (!outcomes.back().ran) throw EngineError("orrery-sim: a run never started play");
    }
    return outcomes;
}

bool Better(const Outcome& a, const Outcome& b, std::size_t searched) {
    const bool ca = a.Completes(searched), cb = b.Completes(searched);
    if (ca != cb) return ca;
    // The margin keeps rounding noise in the subtracted times from deciding. Times closer than
    // that are a tie, where neither outcome is better than the other.
    if (ca) return a.completedAt[searched] < b.completedAt[searched] - 1e-9;
    if (a.count != b.count) return a.count > b.count;
    return a.countAt < b.countAt - 1e-9;
}

std::vector<Drag> GridDrags(const LevelInfo& level, std::size_t k, const FieldInfo& field, double t,
                            double spacing) {
    // The y parts of offset and size run along world z. The grid is laid out relative to the
    // section, and its origin is added to each point below.
    const std::vector<double> xs = GridAxis(level.offset.x, level.size.x, spacing);
    const std::vector<double> zs = GridAxis(level.offset.y, level.size.y, spacing);
    std::vector<Drag> drags;
    for (double x : xs)
        for (double z : zs)
            drags.push_back({field.path, field.name, t,
                             level.origins[k] + Vec2(static_cast<float>(x), static_cast<float>(z))});
    return drags;
}

SectionSweep SweepSection(DragRunner& runner, const LevelInfo& level, std::size_t k,
                          const std::vector<Drag>& base, double t, double seconds, double spacing) {
    SectionSweep sweep;
    // Candidate 0 is `base` alone, the yardstick for every added drag. Two fields with 20 grid
    // points each make 1 + 2 * 20 = 41 runs.
    sweep.candidates.push_back(base);
    for (const FieldInfo& f : level.sections[k].fields)
        for (const Drag& d : GridDrags(level, k, f, t, spacing)) {
            sweep.candidates.push_back(base);
            sweep.candidates.back().push_back(d);
        }
    // `base` is there to complete the k sections before this one, so completion number k, counted
    // from 0, is the one being judged.
    sweep.outcomes = runner.Run(sweep.candidates, seconds, k);
    // The best with a drag (candidate 0 is none) carries a second drag, even when no drag is better.
    sweep.dragged = sweep.candidates.size() > 1 ? 1 : 0;
    for (std::size_t i = 1; i < sweep.outcomes.size(); ++i) {
        // pick starts at the run without a new drag, and Better is strict, so a drag has to
        // improve on it to be chosen.
        if (Better(sweep.outcomes[i], sweep.outcomes[sweep.pick], k)) sweep.pick = i;
        if (Better(sweep.outcomes[i], sweep.outcomes[sweep.dragged], k)) sweep.dragged = i;
    }
    return sweep;
}

std::string Summary(const std::vector<Drag>& drags, std::size_t from) {
    if (drags.size() <= from) return "no drag";
    std::string text;
    char buf[160];
    for (std::size_t i = from; i < drags.size(); ++i) {
        const Drag& d = drags[i];
        // A very long field name is cut to fit the buffer, since snprintf stops at its size. The
        // separator depends on `text`, so the first drag printed gets none.
        std::snprintf(buf, sizeof buf, "%s%s to (%.2f, %.2f) at %.2f s", text.empty() ? "" : ", ",
                      d.name.c_str(), d.to.x, d.to.y, d.t);
        text += buf;
    }
    return text;
}

}  // namespace Orrery::Sim
