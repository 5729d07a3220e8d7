#pragma once
// Finds a fast solution script for one level: section by section, it tries drags of the section's force
// fields to the points of a grid inside the level's clamp rectangle (optionally a second drag on top of
// the best first one), each in a headless run of this same program, several at once, and keeps the drag
// that completes the section soonest. Writes the fastest winning script with its time limit and par.

#include <filesystem>
#include <string>

#include "SimOptions.h"

namespace Orrery::Sim {

/// Runs the search; progress goes to standard error. Returns the exit status: 0 with a winning script,
/// 1 when no drag the search tried wins the level.
int Solve(const SimOptions& sim, const SolveOptions& solve);

}  // namespace Orrery::Sim
