#pragma once
// The level select: one cell per level of the game layer, made from a template cell when the panel is
// set up and named "ButtonLevel<N>" (N 1-based), each showing the level's number, and either its best
// result (stars and best time) or that it is locked. Refreshed every time the panel opens; a tap on an
// unlocked cell plays that level (MonoGameFlow::ChooseLevel), a tap on a locked one does nothing more
// than a warning.
//
//   {"type": "MonoPanelLevels", "panel": ".#MonoPanel", "cellTemplate": "./Grid/Cell#Button",
//    "grid": "./Grid#RectTransform"}
// A cell holds the labels "Number" and "Result", and may hold a label "Locked" of its own size: it is
// shown on locked cells only and carries the locked caption (its text is its own, e.g. localized), which
// otherwise goes into "Result". A cell may also hold a label "Stars": the stars then go there, on a
// line of their own size, and "Result" carries the best time only. A level whose stars were earned after a
// hint ("Show me") gets `hintMark` after its stars.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoPanelLevels : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoPanelLevels, Engine::CachedBehaviour)

    Engine::Handle<MonoPanel> panel;
    /// An inactive cell copied once per level.
    Engine::Handle<Engine::Button> cellTemplate;
    /// Where the cells go.
    Engine::Handle<Engine::RectTransform> grid;
    /// Cell colours for unlocked and locked levels.
    Engine::Color colorUnlocked{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color colorLocked{0.6f, 0.6f, 0.65f, 1.0f};
    /// Follows the stars of a level won after a hint: the hint's finger in its colour.
    std::string hintMark = "<color=#2f80c9>\u261d</color>";

    /// Rewrites every cell from the saved progress.
    void Refresh();
    /// The cells made, in level order.
    const std::vector<Engine::Handle<Engine::Button>>& Cells() const noexcept { return cells; }

  protected:
    /// Makes the cells and subscribes to the panel's opening. EngineError when a reference is not set.
    void Setup() override;

  private:
    void HandleCellClick(int levelIndex);

    std::vector<Engine::Handle<Engine::Button>> cells;
};

}  // namespace Orrery::Source
