/*
 * Passes each editing call to the EditorLevel it holds and records the earlier state when the
 * level accepts the change. All edits go through Edit, which alone writes to the history; Open
 * replaces the level and starts the history afresh.
 */
#include "game/editor/EditorDocument.h"

namespace Orrery::Source {

void EditorDocument::Open(EditorLevel level) {
    level_ = std::move(level);
    // Without this, an undo would bring back a state of the level edited before.
    history_.Clear();
}

// The copy is taken first because `change` works on the level in place. A change that returns
// false must leave the level as it was, since nothing is restored here.
bool EditorDocument::Edit(const std::function<bool(EditorLevel&)>& change) {
    EditorLevel before = level_;
    if (!change(level_)) return false;
    history_.Record(std::move(before));
    return true;
}

int EditorDocument::Place(int section, PieceKind kind, double x, double z) {
    int placed = -1;
    // Edit only learns whether the piece was placed; its index comes out through `placed`,
    // negative when refused.
    Edit([&](EditorLevel& l) { return (placed = l.Place(section, kind, x, z)) >= 0; });
    return placed;
}

bool EditorDocument::Move(int section, int piece, double x, double z) {
    return Edit([&](EditorLevel& l) { return l.Move(section, piece, x, z); });
}

bool EditorDocument::MoveExit(int section, int piece, double x, double z) {
    return Edit([&](EditorLevel& l) { return l.MoveExit(section, piece, x, z); });
}

bool EditorDocument::Turn(int section, int piece) {
    return Edit([&](EditorLevel& l) { return l.Turn(section, piece); });
}

bool EditorDocument::Resize(int section, int piece, double sizeX, double sizeZ) {
    return Edit([&](EditorLevel& l) { return l.Resize(section, piece, sizeX, sizeZ); });
}

bool EditorDocument::Remove(int section, int piece) {
    return Edit([&](EditorLevel& l) { return l.Remove(section, piece); });
}

bool EditorDocument::AddSection() {
    return Edit([&](EditorLevel& l) { return l.AddSection(); });
}

bool EditorDocument::RemoveSection(int section) {
    return Edit([&](EditorLevel& l) { return l.RemoveSection(section); });
}

bool EditorDocument::MoveSection(int from, int to) {
    return Edit([&](EditorLevel& l) { return l.MoveSection(from, to); });
}

bool EditorDocument::SetCount(int section, int count) {
    return Edit([&](EditorLevel& l) { return l.SetCount(section, count); });
}

bool EditorDocument::SetPar(int par) {
    return Edit([&](EditorLevel& l) {
        // Setting the par it already has is refused, so it adds no undo step and keeps what could
        // be redone.
        if (par < 0 || l.par == par) return false;
        l.par = par;
        return true;
    });
}

}  // namespace Orrery::Source
