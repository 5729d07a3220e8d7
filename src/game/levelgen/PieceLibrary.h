#pragma once
// The shipped pieces levels are made of (assets/pieces/*.json): a section's arena (camera, floor, three
// walls), a spawner, a receiver with five seats, a force field, a wall and a hole, as the hand-made
// levels have them, and for the level editor a trampoline, a forwarder and the section's two teleport
// pairs (each in its own colour). The generator and the editor copy them and set where they stand.

#include <nlohmann/json.hpp>

namespace Orrery::Source {

struct PieceLibrary {
    nlohmann::json section, spawner, receiver, field, wall, hole;
    nlohmann::json trampoline, forwarder, teleport, teleport2;

    /// Reads every piece from the assets folder. A ContentError naming the file ("pieces/wall.json: /:
    /// ...") when one is missing or is not JSON.
    static PieceLibrary Load();
};

}  // namespace Orrery::Source
