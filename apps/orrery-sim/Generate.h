#pragma once
// orrery-sim --generate SEED --difficulty D [--out FILE] and --daily DATE: a level made by the level
// generator (game/levelgen), its solution beside it. What the generator measured goes to standard output
// (the same bytes in every build); the time it took to standard error.

#include "SimOptions.h"

namespace Orrery::Sim {

/// Returns the exit status: 0 with a level, 2 for bad arguments or content.
int Generate(const SimOptions& options);

}  // namespace Orrery::Sim
