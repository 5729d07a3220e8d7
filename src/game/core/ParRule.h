#pragma once
// The par rule's numbers: a level's par is its solution's win with every drag 1.5 s late (a person's
// reaction), rounded up to a whole second, and never below the win 1.0 s late, in case a later drag
// happens to win sooner. A player 1.0 s slower than the solution then still earns three stars; the
// level check asks that one 2.0 s slower earns two. Shared by the headless runner, which plays the
// late solutions in the game, and the level generator, which plays them in its model.

#include <algorithm>
#include <cmath>

namespace Orrery::Source {

/// Seconds each drag comes late: for the par, for the three stars the check asks, for the two.
inline constexpr double ParLateness = 1.5;
inline constexpr double ThreeStarLateness = 1.0;
inline constexpr double TwoStarLateness = 2.0;

/// The par in whole seconds from the wins (seconds of play) with every drag 1.0 s and 1.5 s late.
inline int ParFor(double winLate1, double winLate15) {
    return static_cast<int>(std::ceil(std::max(winLate1, winLate15)));
}

}  // namespace Orrery::Source
