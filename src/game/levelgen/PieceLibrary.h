#pragma once
// The shipped pieces a generated level is made of (assets/pieces/*.json): a section's arena (camera,
// floor, three walls), a spawner, a receiver with five seats, a force field, a wall and a hole, as the
// hand-made levels have them. The generator copies them and sets where they stand.

#include <nlohmann/json.hpp>

namespace Orrery::Source {

struct PieceLibrary {
    nlohmann::json section, spawner, receiver, field, wall, hole;

    /// Reads every piece from the assets folder. A ContentError naming the file ("pieces/wall.json: /:
    /// ...") when one is missing or is not JSON.
    static PieceLibrary Load();
};

}  // namespace Orrery::Source
