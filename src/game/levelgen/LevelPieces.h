#pragma once
// Level files put together from the shipped pieces (PieceLibrary): a piece copied to its place, a
// receiver with a seat a ball, a section's arena at its place in the level, the level's root. The
// generator and the level editor write their levels with these, so both write the same file for the
// same layout.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/levelgen/PieceLibrary.h"

namespace Orrery::Source {

namespace LevelPieces {

/// Sections sit this far apart along x.
inline constexpr int SectionSpacing = 40;

/// The component of `type` of a piece; EngineError when the piece has none.
nlohmann::json& ComponentOf(nlohmann::json& object, const char* type);

/// A copy of `piece` named `name` at (x, y, z), turned by `yaw` degrees about the vertical.
nlohmann::json Placed(const nlohmann::json& piece, const std::string& name, double x, double y, double z,
                      int yaw);

/// The receiver at (x, z) that counts `required` balls (1 to 5), with one seat and socket a ball.
nlohmann::json ReceiverAt(const PieceLibrary& pieces, double x, double z, int required);

/// Section `index`'s arena at its place (floor material `floor`, 1 to 4), with no pieces inside yet: its
/// spawner is to be a child named "Spawner". The first section's camera is live from the start.
nlohmann::json SectionArena(const PieceLibrary& pieces, int index, int floor);

/// A level's root named `name` over `sections`, with a par when it has one.
nlohmann::json LevelRoot(const std::string& name, nlohmann::json sections, std::optional<int> par);

}  // namespace LevelPieces

}  // namespace Orrery::Source
