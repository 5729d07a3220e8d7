#pragma once
// Undo and redo for the editor: the level as it was before each edit, the last `Depth` of them (the
// oldest is forgotten first). A new edit forgets what could be redone.

#include <cstddef>
#include <deque>

#include "game/editor/EditorLevel.h"

namespace Orrery::Source {

class EditorHistory {
  public:
    static constexpr std::size_t Depth = 64;

    /// Keeps `before`, the level as it was before an edit that changed it.
    void Record(EditorLevel before);
    /// Puts the level back as it was before the last edit; false when there is none.
    bool Undo(EditorLevel& level);
    /// Makes the last undone edit again; false when there is none.
    bool Redo(EditorLevel& level);
    bool CanUndo() const noexcept { return !undo_.empty(); }
    bool CanRedo() const noexcept { return !redo_.empty(); }
    void Clear() noexcept;

  private:
    std::deque<EditorLevel> undo_, redo_;
};

}  // namespace Orrery::Source
