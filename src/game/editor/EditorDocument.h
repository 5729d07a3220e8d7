#pragma once
// The level being edited and its history: every edit the editor's controls make goes through here, so
// each one that changes the level can be undone and redone. The edits are EditorLevel's, with its rules;
// a refused edit leaves no step in the history.

#include <functional>

#include "game/editor/EditorHistory.h"
#include "game/editor/EditorLevel.h"

namespace Orrery::Source {

class EditorDocument {
  public:
    explicit EditorDocument(EditorLevel level = EditorLevel::Empty()) : level_(std::move(level)) {}

    const EditorLevel& Level() const noexcept { return level_; }
    /// Starts over on `level`, with no history.
    void Open(EditorLevel level);

    int Place(int section, PieceKind kind, double x, double z);
    bool Move(int section, int piece, double x, double z);
    bool MoveExit(int section, int piece, double x, double z);
    bool Turn(int section, int piece);
    bool Resize(int section, int piece, double sizeX, double sizeZ);
    bool Remove(int section, int piece);
    bool AddSection();
    bool RemoveSection(int section);
    bool MoveSection(int from, int to);
    bool SetCount(int section, int count);
    /// A proof's par (seconds); not an edit of the layout, but undone with the edit before it.
    bool SetPar(int par);

    bool Undo() { return history_.Undo(level_); }
    bool Redo() { return history_.Redo(level_); }
    bool CanUndo() const noexcept { return history_.CanUndo(); }
    bool CanRedo() const noexcept { return history_.CanRedo(); }

  private:
    bool Edit(const std::function<bool(EditorLevel&)>& change);

    EditorLevel level_;
    EditorHistory history_;
};

}  // namespace Orrery::Source
