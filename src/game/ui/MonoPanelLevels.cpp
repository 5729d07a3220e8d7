#include "game/ui/MonoPanelLevels.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoWinResult.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoPanelLevels, "Orrery.Source.MonoPanelLevels") {
    type.Field("panel", &MonoPanelLevels::panel);
    type.Field("cellTemplate", &MonoPanelLevels::cellTemplate);
    type.Field("grid", &MonoPanelLevels::grid);
    type.Field("colorUnlocked", &MonoPanelLevels::colorUnlocked);
    type.Field("colorLocked", &MonoPanelLevels::colorLocked);
    type.Field("hintMark", &MonoPanelLevels::hintMark);
}

namespace {
RichTextLabel* LabelIn(const Button& cell, const char* name) {
    Transform* child = cell.GetTransform().Find(name);
    return child ? child->Owner().GetComponent<RichTextLabel>() : nullptr;
}
}  // namespace

void MonoPanelLevels::Setup() {
    MonoPanel* own = panel.Get();
    const Button* cell = cellTemplate.Get();
    RectTransform* parent = grid.Get();
    if (!own || !cell || !parent)
        throw EngineError(ToString() + ": panel, cellTemplate and grid must be set");
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) throw EngineError(ToString() + ": there is no game layer");
    for (std::size_t i = 0; i < layer->levels.size(); ++i) {
        SceneObject& copy = GetScene().Instantiate(cell->Owner(), parent);
        copy.SetName("ButtonLevel" + std::to_string(i + 1));
        copy.SetActive(true);
        Button& button = *copy.GetComponent<Button>();
        const int levelIndex = static_cast<int>(i);
        button.OnClick() += Action([this, levelIndex] { HandleCellClick(levelIndex); });
        cells.emplace_back(&button);
    }
    own->OnPanelShow() += Action::Member<&MonoPanelLevels::Refresh>(this);
    Refresh();
}

void MonoPanelLevels::Refresh() {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Button* cell = cells[i].Get();
        if (!cell) continue;
        const int levelIndex = static_cast<int>(i);
        const bool unlocked = LevelProgress::IsUnlocked(levelIndex);
        if (Image* image = cell->Owner().GetComponent<Image>())
            image->SetColor(unlocked ? colorUnlocked : colorLocked);
        if (RichTextLabel* number = LabelIn(*cell, "Number")) number->SetText(std::to_string(levelIndex + 1));
        RichTextLabel* lock = LabelIn(*cell, "Locked");
        if (lock) lock->Owner().SetActive(!unlocked);
        RichTextLabel* result = LabelIn(*cell, "Result");
        RichTextLabel* starsLine = LabelIn(*cell, "Stars");
        std::string stars, resultText;
        if (!unlocked) {
            if (!lock) resultText = LocalizationManager::Localize("level_locked");
        } else if (const float best = LevelProgress::BestTime(levelIndex); best >= 0.0f) {
            stars = MonoWinResult::StarsText(LevelProgress::Stars(levelIndex));
            if (LevelProgress::StarsWithHint(levelIndex)) stars += (stars.empty() ? "" : " ") + hintMark;
            resultText = LocalizationManager::Localize("best_time", {MonoWinResult::SecondsText(best)});
        }
        if (starsLine) {
            starsLine->SetText(stars);
        } else if (!stars.empty()) {
            resultText = stars + "\n" + resultText;
        }
        if (result) result->SetText(resultText);
    }
}

void MonoPanelLevels::HandleCellClick(int levelIndex) {
    MonoGameFlow* flow = MonoGameFlow::DefaultOrNull();
    if (!flow) throw EngineError(ToString() + ": there is no MonoGameFlow to play the level");
    flow->ChooseLevel(levelIndex);
}

}  // namespace Orrery::Source
