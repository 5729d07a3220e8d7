#pragma once
// orrery-sim --slice-times N: how long the level generator holds a frame when it works in slices of
// wall-clock time, as the game's level maker does (MonoLevelMaker, 4 ms a frame). Makes N endless levels
// (harder one after another), each a slice at a time, and prints how long the slices took: the frames'
// share of level making, on this build (the web build under node has no threads either). A measurement,
// not a check: its figures are the machine's.

#include "SimOptions.h"

namespace Orrery::Sim {

/// Returns the exit status: 0, or 2 for bad content.
int SliceTimes(const SimOptions& options);

}  // namespace Orrery::Sim
