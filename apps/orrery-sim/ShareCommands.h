#pragma once
// Shared levels on the command line: a level file's code (--export-code), a code's level file
// (--import-code) and a code's level played (--code). Every code made or taken is proven first: its
// solution must win its level in the game (LevelProof), or the code is refused.

#include "SimOptions.h"

namespace Orrery::Sim {

/// Prints the code of the level file `options.exportCode` with its solution (`options.solution`, or the
/// file beside it). Exit status 0, or 2 when the level cannot be read or its solution does not win.
int ExportCode(const SimOptions& options);

/// Writes the level of the code `options.importCode` (a code, or "@FILE" for a file holding one) to
/// `options.solve.out` in canonical text, and its solution beside it. Exit status 0, or 2 when the code
/// is refused; a refused code writes nothing.
int ImportCode(const SimOptions& options);

/// Puts the level of the code `options.code` in memory as the game's only level (LevelProof::ScenePath)
/// and its solution in `options.solutionText`, for the run that follows. Exit status 0, or 2 when the
/// code is refused.
int UseCode(SimOptions& options);

}  // namespace Orrery::Sim
