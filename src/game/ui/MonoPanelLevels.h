#pragma once
// The level select: one cell per level of the game layer, made from a template cell when the panel is
// set up and named "ButtonLevel<N>" (N 1-based), shown a set at a time (the sets of the level catalogue,
// DataLevelCatalogue; every level in one group without a catalogue) with the set's name and its star
// total ("★ 24 / 30"). It opens on the set of the level being played; the previous and next buttons turn
// to the other sets. Each cell shows the level's number and name and either its best result (stars and
// best time) or that it is locked. Refreshed every time the panel opens; a tap on an unlocked cell
// plays that level (MonoGameFlow::ChooseLevel); a tap on a locked one shakes the cell (its MonoShake) and
// says which level to win first (the refusal's sound is MonoActionSounds', on MonoGameFlow's refusal).
//
//   {"type": "MonoPanelLevels", "panel": ".#MonoPanel", "cellTemplate": "./Grid/Cell#Button",
//    "grid": "./Grid#RectTransform", "buttonPrevSet": "./Set/ButtonSetPrev#Button",
//    "buttonNextSet": "./Set/ButtonSetNext#Button", "textSetName": "./Set/Name#RichTextLabel",
//    "textSetStars": "./Set/Stars#RichTextLabel", "textMessage": "./Message#RichTextLabel"}
// A cell holds the labels "Number" and "Result", and may hold "Name" (the level's name), "Lock" (an
// object shown on locked cells only) and a label "Locked" of its own size: it is shown on locked cells
// only and carries the locked caption (its text is its own, e.g. localized), which otherwise goes into
// "Result". A cell may also hold a label "Stars": the stars then go there, on a line of their own size,
// and "Result" carries the best time only. A level whose stars were earned after a hint ("Show me") gets
// `hintMark` after its stars. The grid lays out the cells of the set shown; the others wait under an
// inactive node of the panel's own.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ui/DataLevelCatalogue.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoPanelLevels : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoPanelLevels, Engine::CachedBehaviour)

    Engine::Handle<MonoPanel> panel;
    /// An inactive cell copied once per level.
    Engine::Handle<Engine::Button> cellTemplate;
    /// Where the cells of the set shown go.
    Engine::Handle<Engine::RectTransform> grid;
    /// Turn to the set before and after the one shown; hidden at the first and the last.
    Engine::Handle<Engine::Button> buttonPrevSet;
    Engine::Handle<Engine::Button> buttonNextSet;
    Engine::Handle<Engine::RichTextLabel> textSetName;
    Engine::Handle<Engine::RichTextLabel> textSetStars;
    /// Says which level to win first after a tap on a locked cell; empty otherwise.
    Engine::Handle<Engine::RichTextLabel> textMessage;
    /// Cell colours for unlocked and locked levels.
    Engine::Color colorUnlocked{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color colorLocked{0.6f, 0.6f, 0.65f, 1.0f};
    /// Follows the stars of a level won after a hint: the hint's finger in its colour.
    std::string hintMark = "<color=#2f80c9>\u261d</color>";

    /// Rewrites every cell from the saved progress and turns to the set of the level being played.
    void Refresh();
    /// Shows group `groupIndex` (clamped to the groups there are).
    void ShowGroup(int groupIndex);
    void ShowPrevGroup() { ShowGroup(shownGroup - 1); }
    void ShowNextGroup() { ShowGroup(shownGroup + 1); }
    int ShownGroup() const noexcept { return shownGroup; }
    const std::vector<DataLevelCatalogue::Group>& Groups() const noexcept { return groups; }
    /// The cells made, in level order.
    const std::vector<Engine::Handle<Engine::Button>>& Cells() const noexcept { return cells; }
    /// What a tap on a cell does: plays an unlocked level, refuses a locked one.
    void HandleCellClick(int levelIndex);

  protected:
    /// Makes the cells and subscribes to the panel's opening. EngineError when a reference is not set.
    void Setup() override;

  private:
    void RefreshCells();
    void RefreshGroupHeader();
    void Refuse(int levelIndex);

    std::vector<Engine::Handle<Engine::Button>> cells;
    std::vector<DataLevelCatalogue::Group> groups;
    int shownGroup = -1;
    /// Holds the cells of the sets not shown, inactive.
    Engine::Handle<Engine::Transform> waiting;
};

}  // namespace Orrery::Source
