/*
 * Moves whole level states between two stacks, with the newest at the back of each.
 */
#include "game/editor/EditorHistory.h"

#include <utility>

namespace Orrery::Source {

void EditorHistory::Record(EditorLevel before) {
    undo_.push_back(std::move(before));
    if (undo_.size() > Depth) undo_.pop_front();
    redo_.clear();
}

bool EditorHistory::Undo(EditorLevel& level) {
    if (undo_.empty()) return false;
    redo_.push_back(std::exchange(level, std::move(undo_.back())));
    undo_.pop_back();
    return true;
}

bool EditorHistory::Redo(EditorLevel& level) {
    if (redo_.empty()) return false;
    // No depth check is needed: undo and redo only pass states across, so both stacks together
    // never exceed `Depth`.
    undo_.push_back(std::exchange(level, std::move(redo_.back())));
    redo_.pop_back();
    return true;
}

void EditorHistory::Clear() noexcept {
    undo_.clear();
    redo_.clear();
}

}  // namespace Orrery::Source
