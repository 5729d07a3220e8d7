/*
 * Makes every cell once at set-up and from then on only rewrites and moves them, so turning to
 * another set creates and destroys nothing. The panel's show event runs the full refresh: the
 * cells' contents first, then the choice of a group, which moves cells between the grid and an
 * inactive holder and ends with the header. One index ties it all together: a cell's position in
 * `cells` is its level index, and the groups list those same indexes. A tap goes to the game flow,
 * and only a refusal by it comes back here.
 */
#include "game/ui/MonoPanelLevels.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/ui/LevelTexts.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoShake.h"
#include "game/ui/MonoWinResult.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

// The quoted names are the keys the scene data uses, so renaming one cuts off authored values. The
// cells, groups and holder are not listed because set-up builds them.
ORRERY_DEFINE_TYPE(MonoPanelLevels, "Orrery.Source.MonoPanelLevels") {
    type.Field("panel", &MonoPanelLevels::panel);
    type.Field("cellTemplate", &MonoPanelLevels::cellTemplate);
    type.Field("grid", &MonoPanelLevels::grid);
    type.Field("buttonPrevSet", &MonoPanelLevels::buttonPrevSet);
    type.Field("buttonNextSet", &MonoPanelLevels::buttonNextSet);
    type.Field("textSetName", &MonoPanelLevels::textSetName);
    type.Field("textSetStars", &MonoPanelLevels::textSetStars);
    type.Field("textMessage", &MonoPanelLevels::textMessage);
    type.Field("colorUnlocked", &MonoPanelLevels::colorUnlocked);
    type.Field("colorLocked", &MonoPanelLevels::colorLocked);
    type.Field("hintMark", &MonoPanelLevels::hintMark);
}

namespace {
// Null when the cell has no child of that name, which lets callers treat a part of the cell as
// optional.
SceneObject* ChildOf(const Button& cell, const char* name) {
    Transform* child = cell.GetTransform().Find(name);
    return child ? &child->Owner() : nullptr;
}

RichTextLabel* LabelIn(const Button& cell, const char* name) {
    SceneObject* child = ChildOf(cell, name);
    return child ? child->GetComponent<RichTextLabel>() : nullptr;
}

void SetText(const Handle<RichTextLabel>& label, const std::string& text) {
    if (RichTextLabel* l = label.Get()) l->SetText(text);
}
}  // namespace

// The references and the layer are checked before anything is created, so a failed set-up leaves
// no half-made cells behind.
void MonoPanelLevels::Setup() {
    MonoPanel* own = panel.Get();
    const Button* cell = cellTemplate.Get();
    RectTransform* parent = grid.Get();
    if (!own || !cell || !parent)
        throw EngineError(ToString() + ": panel, cellTemplate and grid must be set");
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) throw EngineError(ToString() + ": there is no game layer");
    SceneObject& holder =
        GetScene().CreateObject("Waiting Cells", &Owner().GetTransform(), std::make_unique<RectTransform>());
    // Each copy below is made active itself, so it is this inactive parent alone that hides the
    // cells of the sets not shown.
    holder.SetActive(false);
    waiting.Reset(&holder.GetTransform());
    for (std::size_t i = 0; i < layer->levels.size(); ++i) {
        SceneObject& copy = GetScene().Instantiate(cell->Owner(), &holder.GetTransform());
        copy.SetName("ButtonLevel" + std::to_string(i + 1));
        copy.SetActive(true);
        Button& button = *copy.GetComponent<Button>();
        // Captured by value, so each handler keeps its own level: the cell named "ButtonLevel3"
        // reports index 2.
        const int levelIndex = static_cast<int>(i);
        button.OnClick() += Action([this, levelIndex] { HandleCellClick(levelIndex); });
        cells.emplace_back(&button);
    }
    const std::vector<std::string> names = DataLevelCatalogue::LayerLevelNames();
    if (const DataLevelCatalogue* catalogue = DataLevelCatalogue::DefaultOrNull()) {
        groups = catalogue->Groups(names);
    } else {
        DataLevelCatalogue::Group all;
        for (std::size_t i = 0; i < names.size(); ++i)
            all.levelIndexes.push_back(static_cast<int>(i));
        groups.push_back(std::move(all));
    }
    if (Button* b = buttonPrevSet.Get())
        b->OnClick() += Action::Member<&MonoPanelLevels::ShowPrevGroup>(this);
    if (Button* b = buttonNextSet.Get())
        b->OnClick() += Action::Member<&MonoPanelLevels::ShowNextGroup>(this);
    own->OnPanelShow() += Action::Member<&MonoPanelLevels::Refresh>(this);
    // Fills the cells now instead of waiting for the next opening, as the panel may already be
    // open when this set-up runs.
    Refresh();
}

void MonoPanelLevels::Refresh() {
    RefreshCells();
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    const int current = layer ? layer->CurLevelIndex() : 0;
    // Group 0 is the fallback when no group lists the current level. The loop does not stop at a
    // match, so a level listed in two groups opens the later one.
    int group = 0;
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (std::find(groups[g].levelIndexes.begin(), groups[g].levelIndexes.end(), current) !=
            groups[g].levelIndexes.end())
            group = static_cast<int>(g);
    // Without this reset ShowGroup would return early when the group is unchanged, leaving an old
    // star total and an old message on view.
    shownGroup = -1;
    ShowGroup(group);
}

void MonoPanelLevels::RefreshCells() {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Button* cell = cells[i].Get();
        if (!cell) continue;
        const int levelIndex = static_cast<int>(i);
        const bool unlocked = LevelProgress::IsUnlocked(levelIndex);
        if (Image* image = cell->Owner().GetComponent<Image>())
            image->SetColor(unlocked ? colorUnlocked : colorLocked);
        if (RichTextLabel* number = LabelIn(*cell, "Number")) number->SetText(std::to_string(levelIndex + 1));
        if (RichTextLabel* name = LabelIn(*cell, "Name")) name->SetText(LevelTexts::Name(levelIndex));
        if (SceneObject* lockIcon = ChildOf(*cell, "Lock")) lockIcon->SetActive(!unlocked);
        RichTextLabel* lock = LabelIn(*cell, "Locked");
        if (lock) lock->Owner().SetActive(!unlocked);
        RichTextLabel* result = LabelIn(*cell, "Result");
        RichTextLabel* starsLine = LabelIn(*cell, "Stars");
        // Both stay empty for an unlocked level without a best time (a negative one), and writing
        // them anyway clears what the labels held before.
        std::string stars, resultText;
        if (!unlocked) {
            // A cell with its own "Locked" label already carries the caption, so it is put into
            // the result only when that label is missing.
            if (!lock) resultText = LocalizationManager::Localize("level_locked");
        } else if (const float best = LevelProgress::BestTime(levelIndex); best >= 0.0f) {
            stars = MonoWinResult::StarsText(LevelProgress::Stars(levelIndex));
            // The blank is added only between two parts, so a mark without stars does not start
            // with one.
            if (LevelProgress::StarsWithHint(levelIndex)) stars += (stars.empty() ? "" : " ") + hintMark;
            resultText = LocalizationManager::Localize("best_time", {MonoWinResult::SecondsText(best)});
        }
        if (starsLine) {
            starsLine->SetText(stars);
        } else if (!stars.empty()) {
            // Without a "Stars" label the stars become the first line of the result, above the
            // best time.
            resultText = stars + "\n" + resultText;
        }
        if (result) result->SetText(resultText);
    }
}

// Clamping makes turning past either end harmless: with three groups, next from group 2 asks for
// 3, is clamped to 2, matches the shown group and returns. The level indexes of a group are used
// directly on `cells`, so they must be in its range.
void MonoPanelLevels::ShowGroup(int groupIndex) {
    if (groups.empty()) return;
    groupIndex = std::clamp(groupIndex, 0, static_cast<int>(groups.size()) - 1);
    if (groupIndex == shownGroup) return;
    shownGroup = groupIndex;
    Transform* holder = waiting.Get();
    RectTransform* shown = grid.Get();
    if (!holder || !shown) return;
    // All cells leave the grid first, even those that return at once. A cell left in place would
    // keep its old position among the children and break the play order.
    for (const Handle<Button>& cell : cells)
        if (Button* b = cell.Get()) b->GetTransform().SetParent(holder, false);
    // The grid places its children in order: the set's levels in play order.
    for (const int levelIndex : groups[static_cast<std::size_t>(groupIndex)].levelIndexes)
        if (Button* b = cells[static_cast<std::size_t>(levelIndex)].Get())
            b->GetTransform().SetParent(shown, false);
    // A refusal message belongs to a tap in the set just left, so it goes when the set changes.
    SetText(textMessage, std::string());
    RefreshGroupHeader();
}

// Needs a valid `shownGroup`; ShowGroup, its one caller, has clamped and stored it by then.
void MonoPanelLevels::RefreshGroupHeader() {
    const DataLevelCatalogue::Group& group = groups[static_cast<std::size_t>(shownGroup)];
    SetText(textSetName,
            group.nameKey.empty() ? std::string() : LocalizationManager::Localize(group.nameKey));
    // Only levels with a par raise the possible total: ten levels, eight of them with a par, give
    // 24. A set without pars shows no total.
    int stars = 0, most = 0;
    for (const int levelIndex : group.levelIndexes) {
        stars += LevelProgress::Stars(levelIndex);
        if (LevelTexts::Par(levelIndex)) most += 3;
    }
    SetText(textSetStars,
            most > 0 ? LocalizationManager::Localize("set_stars", {stars, most}) : std::string());
    // With a single group both conditions fail and both buttons are hidden.
    if (Button* b = buttonPrevSet.Get()) b->Owner().SetActive(shownGroup > 0);
    if (Button* b = buttonNextSet.Get())
        b->Owner().SetActive(shownGroup + 1 < static_cast<int>(groups.size()));
}

// Whether the level may be played is decided by ChooseLevel alone; the cell's locked look is not
// consulted.
void MonoPanelLevels::HandleCellClick(int levelIndex) {
    MonoGameFlow* flow = MonoGameFlow::DefaultOrNull();
    if (!flow) throw EngineError(ToString() + ": there is no MonoGameFlow to play the level");
    if (!flow->ChooseLevel(levelIndex)) Refuse(levelIndex);
}

// The index is checked because the public click handler passes on whatever it was given; one
// without a cell is dropped with no message.
void MonoPanelLevels::Refuse(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(cells.size())) return;
    if (Button* cell = cells[static_cast<std::size_t>(levelIndex)].Get())
        if (MonoShake* shake = cell->Owner().GetComponent<MonoShake>()) shake->Shake();
    // The count of unlocked levels doubles as a 1-based level number: with indexes 0 to 3 unlocked
    // it is 4, the last open level. This holds only while levels unlock in order.
    SetText(textMessage, LocalizationManager::Localize("win_first", {LevelProgress::UnlockedCount()}));
}

}  // namespace Orrery::Source
