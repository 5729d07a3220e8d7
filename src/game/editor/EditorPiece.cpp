/*
 * Looks up the fixed traits of each piece kind, by kind or by its id.
 */
#include "game/editor/EditorPiece.h"

namespace Orrery::Source {

namespace {
// Indexed by the enum's value, so rows must follow the order of PieceKind.
constexpr PieceTraits Traits[] = {
    {"spawner", 45, false, true}, {"receiver", 0, false, true},    {"field", 45, false, false},
    {"wall", 90, true, false},    {"trampoline", 45, true, false}, {"teleport", 0, false, false},
    {"hole", 0, false, false},    {"forwarder", 45, false, false},
};
// Catches a missing row, but not two rows swapped.
static_assert(std::size(Traits) == AllPieceKinds.size());
}  // namespace

const PieceTraits& TraitsOf(PieceKind kind) noexcept {
    return Traits[static_cast<std::size_t>(kind)];
}

bool PieceKindNamed(std::string_view id, PieceKind& kind) noexcept {
    for (PieceKind k : AllPieceKinds)
        if (TraitsOf(k).id == id) {
            kind = k;
            return true;
        }
    return false;
}

}  // namespace Orrery::Source
