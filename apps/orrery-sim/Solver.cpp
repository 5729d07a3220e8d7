/*
 * Builds a winning drag script one section at a time: the drags chosen for earlier sections stay
 * fixed while candidates for the current one are swept, and a second drag is tried when asked for
 * or when the sweep's pick does not complete the section. The time a section completes becomes the
 * start of the next. The finished script is then replayed with its drags late, which gives the
 * par, and goes out as text with the time limit. A section that no candidate completes, a level
 * not won or a par of 0 ends with status 1.
 */
#include "Solver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "DragSearch.h"
#include "ParRule.h"
#include "engine/core/Errors.h"
#include "game/levelgen/SolutionText.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;

int Solve(const SimOptions& sim, const SolveOptions& solve) {
    const auto wallStart = std::chrono::steady_clock::now();
    const WorkDir scratch("orrery-solve");
    const std::filesystem::path& work = scratch.path;
    const LevelInfo level = DescribeLevel(sim, solve.level, work, "--solve");
    DragRunner runner(sim, solve.level, work, solve.jobs);

    std::vector<Drag> best;  // the drags of the sections searched so far
    double sectionStart = 0.0;
    Outcome last;
    for (std::size_t k = 0; k < level.sections.size(); ++k) {
        const auto sectionWall = std::chrono::steady_clock::now();
        const SectionInfo& section = level.sections[k];
        // Drag times count from the start of play, not of the section: if section 0 completed at
        // 12.5 s, section 1's first drag comes at 12.5 + LaterDragAfter.
        const double firstAt = sectionStart + (k == 0 ? FirstDragAt : LaterDragAfter);
        const double seconds = sectionStart + SectionBudget + MenuAllowance;
        const SectionSweep sweep = SweepSection(runner, level, k, best, firstAt, seconds, solve.grid);
        std::vector<Drag> chosen = sweep.candidates[sweep.pick];
        Outcome outcome = sweep.outcomes[sweep.pick];

        // The second pass needs dragged above 0, because base.back() below takes the last drag of
        // that candidate as the one to build on.
        if ((solve.secondDrag || !outcome.Completes(k)) && sweep.dragged > 0) {
            const std::vector<Drag>& base = sweep.candidates[sweep.dragged];
            const Drag& first = base.back();
            std::vector<std::vector<Drag>> seconds2;
            for (const FieldInfo& f : section.fields) {
                const bool same = f.path == first.path;
                // With several fields the second drag goes to a different one; a lone field is
                // dragged again, ReaimAfter seconds after its first drag instead of
                // SecondDragAfter.
                if (same && section.fields.size() > 1) continue;
                for (const Drag& d :
                     GridDrags(level, k, f, first.t + (same ? ReaimAfter : SecondDragAfter), solve.grid)) {
                    seconds2.push_back(base);
                    seconds2.back().push_back(d);
                }
            }
            // These runs last ReaimAfter longer than the first sweep's, as their last drag starts
            // later. The loop below relies on more[i] being the outcome of seconds2[i].
            const std::vector<Outcome> more = runner.Run(seconds2, seconds + ReaimAfter, k);
            for (std::size_t i = 0; i < more.size(); ++i)
                if (Better(more[i], outcome, k)) {
                    outcome = more[i];
                    chosen = seconds2[i];
                }
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sectionWall).count();
        if (!outcome.Completes(k)) {
            std::fprintf(stderr, "%s section %zu: no drag tried completes it (best: %d balls, %s); %.1f s\n",
                         level.name.c_str(), k, outcome.count, Summary(chosen, best.size()).c_str(), wall);
            return 1;
        }
        sectionStart = outcome.completedAt[k];
        // best still holds just the earlier sections' drags here, so its size tells Summary where
        // this section's begin; it must be replaced after this report, not before.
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
    // The par is the rule's (ParRule.h), from the script played late.
    const int limit = TimeLimitFor(last.wonAt);
    const nlohmann::ordered_json script = ScriptOf(best);
    const std::filesystem::path scriptFile = work / "solution.json";
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the replays read it.
    std::ofstream(scriptFile) << script.dump() << "\n";
    // solve.level counts from 1 and the replayed levels from 0, so level 3 is passed as 2. One
    // level goes in, and front() is its result.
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
    // TwoStarLateness must stay among the latenesses replayed above, since the entry is used
    // without a null check. Falling short only warns: with a par of 20 s, a late win after 40 s is
    // reported and the script is still written.
    const Replay* late2 = rated.Late(TwoStarLateness);
    if (!late2->won || late2->seconds > 2.0 * par)
        std::fprintf(stderr, "%s: with every drag %.1f s late the solution earns fewer than two stars\n",
                     level.name.c_str(), TwoStarLateness);
    // Times and positions are kept to hundredths: 3.14159 becomes 3.14.
    std::vector<ScriptDrag> drags;
    for (const Drag& d : best)
        drags.push_back({std::round(d.t * 100.0) / 100.0, d.path, std::round(d.to.x * 100.0) / 100.0,
                         std::round(d.to.y * 100.0) / 100.0, DragSeconds});
    const std::string text = SolutionText(limit, par, drags);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::fprintf(stderr, "%s: won at %.2f s from launch (%.2f s of play), par %d s, %zu runs, %.1f s\n",
                 level.name.c_str(), last.wonAt, last.wonAt - last.playStart, par, runner.Runs(), wall);
    if (solve.out.empty()) {
        std::fputs(text.c_str(), stdout);
    } else {
        std::ofstream out(solve.out, std::ios::binary);
        out << text;
        if (!out) throw StorageError(solve.out.string() + ": cannot write the solution");
    }
    return 0;
}

}  // namespace Orrery::Sim
