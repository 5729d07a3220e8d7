#pragma once
// One piece of a level in the editor: what it is, where it stands on its section's floor, how it is
// turned and sized. A piece read from a level keeps that level's file of it (`body`), so its tuning (a
// spawner's pace, a field's force, a rotor's speed) is kept through an edit; a piece put down from the
// palette is the shipped one.

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

namespace Orrery::Source {

enum class PieceKind { Spawner, Receiver, Field, Wall, Trampoline, Teleport, Hole, Forwarder };

/// Every kind, in palette order.
inline constexpr std::array<PieceKind, 8> AllPieceKinds = {
    PieceKind::Spawner,    PieceKind::Receiver, PieceKind::Field, PieceKind::Wall,
    PieceKind::Trampoline, PieceKind::Teleport, PieceKind::Hole,  PieceKind::Forwarder};

struct PieceTraits {
    /// The kind's name in scripts and texts ("wall").
    std::string_view id;
    /// Degrees a turn of its rotate handle adds (0: it is not turned).
    int turnStep = 0;
    /// It has a size handle (a wall's footprint, a trampoline's jump).
    bool sized = false;
    /// Exactly one of it in every section (the spawner, the receiver): never added nor binned.
    bool onePerSection = false;
};

const PieceTraits& TraitsOf(PieceKind kind) noexcept;
/// The kind named `id` ("wall"); false when there is none.
bool PieceKindNamed(std::string_view id, PieceKind& kind) noexcept;

struct EditorPiece {
    PieceKind kind = PieceKind::Wall;
    /// The centre on the section's floor, in units, on the grid.
    double x = 0.0, z = 0.0;
    /// Whole degrees about the vertical (0 to 359; the rotate handle's steps, or a level's own angle);
    /// forward (+z at 0) is a spawner's launch, a field's push, a
    /// trampoline's jump and a forwarder's throw.
    int yaw = 0;
    /// A wall's footprint (x, z); a trampoline's jump distance is `sizeZ`.
    double sizeX = 0.0, sizeZ = 0.0;
    /// A teleport's exit, on the same floor.
    double exitX = 0.0, exitZ = 0.0;
    /// The piece's file as its level had it; null for the shipped piece.
    nlohmann::json body;

    friend bool operator==(const EditorPiece&, const EditorPiece&) = default;
};

}  // namespace Orrery::Source
