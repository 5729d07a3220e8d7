#include "game/editor/EditorPlaytest.h"

#include "engine/scene/Scene.h"
#include "game/core/LayerDefault.h"
#include "game/levelgen/GuestLevel.h"
#include "game/services/SaveGuard.h"
#include "game/ui/MonoPanelStartMenu.h"

namespace Orrery::Source {

namespace {
// The sky a level of the editor is played under.
constexpr const char* EditorSky = "materials/sky_1.json";
}  // namespace

EditorPlaytest EditorPlaytest::Start(LayerDefault& layer, const std::string& levelText,
                                     const std::string& solutionText, std::string_view file) {
    GeneratedLevel level;
    level.levelText = levelText;
    level.solutionText = solutionText;
    level.sky = EditorSky;
    EditorPlaytest test;
    test.home = layer.CurLevelIndex();
    test.index = GuestLevel::Add(layer, level, file);
    layer.ChooseLevel(test.index);
    // The save keeps the game's own level the player was on.
    SaveGuard::Save<std::int32_t>(LayerDefault::SaveKeyLastLevelIndex, test.home);
    if (MonoPanelStartMenu* start = layer.GetScene().FindObjectOfType<MonoPanelStartMenu>())
        start->HandleButtonStartClick();
    return test;
}

void EditorPlaytest::Back(LayerDefault& layer) const {
    // Off the level first: the level played is never the one taken away.
    layer.ChooseLevel(home);
    if (GuestLevel::At(layer, index)) GuestLevel::Remove(layer, index);
}

}  // namespace Orrery::Source
