#pragma once
// Stars a person can earn. A level's par comes from its solution played as a slower player would: every
// drag late by a person's reaction, counted from the opening of its section (LateTiming). The par is the
// win with every drag 1.5 s late, rounded up to a whole second (and never below the win 1.0 s late, in
// case a later drag happens to win sooner); so a player 1.0 s slower than the solution still earns three
// stars, and the check asks that one 2.0 s slower still earns two. The solver writes this par, the level
// check holds every level's MonoLevelPar to the stars, and --par prints both for one level.

#include <filesystem>
#include <vector>

#include "SimOptions.h"
#include "game/core/ParRule.h"

namespace Orrery::Sim {

using Source::ParFor;
using Source::ParLateness;
using Source::ThreeStarLateness;
using Source::TwoStarLateness;

/// One play of a level's solution: how late every drag came, whether the level was won, its time (seconds
/// of play, as the game times it) and the stars the game gave for it.
struct Replay {
    double late = 0.0;
    bool won = false;
    double seconds = 0.0;
    int stars = 0;
};

/// A level's solution on time and late.
struct SolutionReplays {
    /// 0-based place in the cycle.
    int levelIndex = 0;
    Replay onTime;
    /// One per lateness asked for, in that order.
    std::vector<Replay> late;
    /// The replay `seconds` late (nullptr when it was not asked for).
    const Replay* Late(double seconds) const;
};

/// Plays the solution of every level in `levels` (0-based) on time, then once more for each lateness in
/// `lateness`, as child runs of this program (`jobs` at once). `solution`, when not empty, is played
/// instead of each level's own.
std::vector<SolutionReplays> ReplaySolutions(const SimOptions& sim, const std::vector<int>& levels,
                                             const std::vector<double>& lateness,
                                             const std::filesystem::path& solution = {});

/// The par the rule gives a level from its replays (1.0 s and 1.5 s late); 0 when either was lost.
int ParOf(const SolutionReplays& replays);

/// orrery-sim --par N: level N's solution on time and late, and the par the rule gives it, on standard
/// output. Exit status 0, or 1 when a late replay is lost.
int PrintPar(const SimOptions& sim, int level);

/// A replay for a line: "9.02 s, 3 stars" or "not won".
std::string Describe(const Replay& replay);

}  // namespace Orrery::Sim
