/*
 * Replays level solutions on time and with every drag late, and derives a level's par from the
 * late wins. ReplaySolutions runs the game in child processes in two batches, because a late run
 * needs lines from the on-time trace. ParOf picks two of the late replays and PrintPar reports
 * them all. Level numbers are 0-based here, except in traces and in PrintPar, which count from 1.
 */
#include "ParRule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ChildRuns.h"

namespace Orrery::Sim {

using nlohmann::json;

namespace {

// How long a run may take in game seconds; a won run stops at the win.
constexpr double RunSeconds = 200.0;

// Takes the first result line of the level; index 0 looks for "level": 1. A trace without one,
// such as a run that hit its time limit, gives a replay that is not won, with 0 seconds and 0
// stars.
Replay ReplayOf(const std::vector<json>& trace, int levelIndex, double late) {
    Replay r;
    r.late = late;
    for (const json& line : trace)
        if (line.value("type", "") == "result" && line.value("level", 0) == levelIndex + 1) {
            r.won = true;
            r.seconds = line.value("seconds", 0.0);
            r.stars = line.value("stars", 0);
            break;
        }
    return r;
}

/// The lines of an on-time trace a late run needs to time its drags.
std::string BaseOf(const std::vector<json>& trace) {
    std::string text;
    for (const json& line : trace) {
        const std::string type = line.value("type", "");
        if (type == "ui_state" || type == "section" || type == "analytics") text += line.dump() + "\n";
    }
    return text;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

}  // namespace

const Replay* SolutionReplays::Late(double seconds) const {
    // Compared with a tolerance rather than exactly. The on-time replay is not searched, and the
    // pointer is good only as long as `late` is not changed.
    for (const Replay& r : late)
        if (std::abs(r.late - seconds) < 1e-9) return &r;
    return nullptr;
}

std::string Describe(const Replay& replay) {
    if (!replay.won) return "not won";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s, %d star%s", replay.seconds, replay.stars,
                  replay.stars == 1 ? "" : "s");
    return text;
}

std::vector<SolutionReplays> ReplaySolutions(const SimOptions& sim, const std::vector<int>& levels,
                                             const std::vector<double>& lateness,
                                             const std::filesystem::path& solution) {
    const WorkDir work("orrery-replay");
    ChildRuns children(sim, work.path, sim.solve.jobs);
    std::vector<std::string> play{"--autoplay", "--until", "win", "--seconds", std::to_string(RunSeconds)};
    // Made absolute so that the path does not depend on the directory a child runs in.
    if (!solution.empty())
        play.insert(play.end(), {"--solution", std::filesystem::absolute(solution).string()});

    std::vector<ChildRun> onTime;
    for (int level : levels)
        onTime.push_back({level, play, {}});
    // This batch has to finish first: each late run below is given a base.jsonl cut from its
    // level's on-time trace.
    const std::vector<ChildResult> bases = children.Run(onTime);

    std::vector<SolutionReplays> replays;
    std::vector<ChildRun> lateRuns;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        replays.push_back({levels[i], ReplayOf(bases[i].trace, levels[i], 0.0), {}});
        for (double late : lateness) {
            std::vector<std::string> args = play;
            args.insert(args.end(), {"--late", std::to_string(late), "--late-base", "{dir}/base.jsonl"});
            lateRuns.push_back({levels[i], args, {{"base.jsonl", BaseOf(bases[i].trace)}}});
        }
    }
    // The late runs lie flat, level by level, so results must come back in the order asked. With
    // three latenesses, the third (j = 2) of the second level (i = 1) is at 1 * 3 + 2 = 5.
    const std::vector<ChildResult> late = children.Run(lateRuns);
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (std::size_t j = 0; j < lateness.size(); ++j)
            replays[i].late.push_back(ReplayOf(late[i * lateness.size() + j].trace, levels[i], lateness[j]));
    return replays;
}

// Both latenesses must have been among those replayed; a missing replay gives 0 just as a lost one
// does.
int ParOf(const SolutionReplays& replays) {
    const Replay* late1 = replays.Late(ThreeStarLateness);
    const Replay* late15 = replays.Late(ParLateness);
    if (!late1 || !late15 || !late1->won || !late15->won) return 0;
    return ParFor(late1->seconds, late15->seconds);
}

int PrintPar(const SimOptions& sim, int level) {
    const std::vector<SolutionReplays> replays =
        ReplaySolutions(sim, {level - 1}, {ThreeStarLateness, ParLateness, TwoStarLateness});
    // One level was asked for, so there is exactly one entry. The TwoStarLateness replay is only
    // printed: losing it changes neither the par nor the exit status.
    const SolutionReplays& r = replays.front();
    std::printf("level %d: on time %s\n", level, Describe(r.onTime).c_str());
    for (const Replay& late : r.late)
        std::printf("level %d: every drag %s s late %s\n", level, Seconds(late.late).c_str(),
                    Describe(late).c_str());
    const int par = ParOf(r);
    if (par == 0) {
        std::printf("level %d: no par (a late replay is lost)\n", level);
        return 1;
    }
    std::printf("level %d: par %d s\n", level, par);
    return 0;
}

}  // namespace Orrery::Sim
