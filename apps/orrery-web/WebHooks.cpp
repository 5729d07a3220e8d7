// What the page (and its browser tests) may ask the running game, as JSON text: where play stands,
// and screen points of scene objects, UI objects and floor points, so a test can touch them. Screen
// points are drawable pixels with (0, 0) at the bottom left; each answer is transient (valid until
// the next call).

#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Autoplay.h"
#include "InputScript.h"
#include "WebGame.h"
#include "engine/core/Errors.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/DrawStats.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/core/MonoLevelController.h"
#include "game/hint/MonoHintButton.h"
#include "game/hint/MonoHintGhost.h"
#include "game/services/SaveGuard.h"
#include "game/sharing/MonoPanelShare.h"
#include "game/sharing/ShareHost.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoPanelWin.h"
#include "game/ui/MonoSaveNotice.h"
#include "game/ui/MonoUI.h"

using namespace Orrery;
using nlohmann::json;

namespace {

std::string answer;

const char* Answer(const json& value) {
    answer = value.dump();
    return answer.c_str();
}

json Point(Engine::Vec2 p) {
    return json::array({p.x, p.y});
}

// Runs `ask` on the running game; an exception or no game answers {"error": ...}.
template <class F>
const char* Ask(F ask) {
    Web::WebGame* game = Web::Current();
    if (!game) return Answer({{"error", "the game has not started"}});
    try {
        return Answer(ask(*game));
    } catch (const std::exception& e) {
        return Answer({{"error", e.what()}});
    }
}

// World position of the scene object at `path` from the scene's roots ("/Levels/Level 1/..." or
// without the leading slash).
Engine::Vec3 WorldPosition(Web::WebGame& game, std::string path) {
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    const Engine::SceneObject* object = game.GetApp().GetScene().Find(path);
    if (!object) throw Engine::EngineError("no scene object at \"" + path + "\"");
    return object->GetTransform().Position();
}

// Screen centre of a shown button, or null.
template <class Button>
json ButtonCentre(Engine::Scene& scene, const Button& button) {
    if (!button || !button->Owner().ActiveInHierarchy()) return nullptr;
    return Point(Sim::ScriptPlayer::UiCentre(scene, button->Owner().Name()));
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* OrreryWebStatus() {
    return Ask([](Web::WebGame& game) {
        const Source::MonoUI* ui = Source::MonoUI::DefaultOrNull();
        const Source::LayerDefault* layer = Source::LayerDefault::DefaultOrNull();
        const Engine::DrawStats& stats = game.Platform().Stats();
        Engine::Scene& scene = game.GetApp().GetScene();
        const Source::MonoPanelWin* win = scene.FindObjectOfType<Source::MonoPanelWin>();
        const Source::MonoLevelController* level = Source::MonoLevelController::Current();
        const Source::MonoGameFlow* flow = Source::MonoGameFlow::DefaultOrNull();
        const Source::MonoSaveNotice* notice = scene.FindObjectOfType<Source::MonoSaveNotice>();
        const Engine::SceneObject* noticeShown = notice ? notice->notice.Get() : nullptr;
        const Source::MonoPanelShare* share = Source::MonoPanelShare::DefaultOrNull();
        const Engine::SceneObject* hintObject = scene.Find("Canvas/Pause/Card/ButtonPauseHint");
        const Source::MonoHintButton* hint =
            hintObject ? hintObject->GetComponent<Source::MonoHintButton>() : nullptr;
        const Source::MonoHintGhost* ghost = Source::MonoHintGhost::DefaultOrNull();
        const Source::MonoLevelIntro* intro = Source::MonoLevelIntro::DefaultOrNull();
        return json{{"startButton", ButtonCentre(scene, Sim::Autoplay::StartButton(scene))},
                    {"intro", intro && intro->Shown()},
                    {"continueButton", win ? ButtonCentre(scene, win->buttonCountinue) : json(nullptr)},
                    {"pauseButton", flow ? ButtonCentre(scene, flow->buttonPause) : json(nullptr)},
                    {"resumeButton", flow ? ButtonCentre(scene, flow->buttonResume) : json(nullptr)},
                    {"restartButton", flow ? ButtonCentre(scene, flow->buttonRestart) : json(nullptr)},
                    {"hintButton", hint ? ButtonCentre(scene, hint->button) : json(nullptr)},
                    {"hint", ghost && ghost->Playing()},
                    {"overlay", flow ? Engine::EnumName(flow->CurOverlay()) : std::string("None")},
                    {"saveNotice", noticeShown && noticeShown->ActiveInHierarchy()},
                    {"savingOff", Source::SaveGuard::SavingOff()},
                    // as stored: the hook must not write (LevelProgress::UnlockedCount may)
                    {"unlocked",
                     Source::SaveGuard::Load<std::int32_t>(Source::LevelProgress::SaveKeyLevelsUnlocked, 0)},
                    {"levelName", level ? level->Owner().Name() : std::string()},
                    {"shared", Source::ShareHost::PlayingShared()},
                    {"sharePanel",
                     share && share->panel && share->panel->CurState() == Source::MonoPanel::State::Opened},
                    {"shareSays", share ? share->MessageKey() : std::string()},
                    {"ui", ui ? Engine::EnumName(ui->CurState()) : std::string("None")},
                    {"level", layer ? layer->CurLevelIndex() : -1},
                    {"playing", layer && layer->Playing()},
                    {"time", Engine::Time::Now()},
                    {"frames", Engine::Time::FrameCount()},
                    {"paused", game.Platform().Paused()},
                    {"frameMs", game.FrameMilliseconds()},
                    {"busyMs", game.BusyMilliseconds()},
                    {"sceneScale", game.Platform().SceneScale()},
                    {"balls", stats.spheres},
                    {"drawCalls", stats.drawCalls},
                    {"width", game.Platform().DrawableWidth()},
                    {"height", game.Platform().DrawableHeight()}};
    });
}

EMSCRIPTEN_KEEPALIVE const char* OrreryWebScreenOf(const char* path) {
    return Ask([path](Web::WebGame& game) {
        return json{{"screen", Point(Sim::ScriptPlayer::ScreenOf(WorldPosition(game, path)))}};
    });
}

EMSCRIPTEN_KEEPALIVE const char* OrreryWebFloorScreen(float x, float z) {
    return Ask([x, z](Web::WebGame& game) {
        const Engine::Vec3 floor =
            Sim::ScriptPlayer::FloorPoint(game.GetApp().GetScene(), Engine::Vec2(x, z));
        return json{{"screen", Point(Sim::ScriptPlayer::ScreenOf(floor))}};
    });
}

EMSCRIPTEN_KEEPALIVE const char* OrreryWebUiCentre(const char* name) {
    return Ask([name](Web::WebGame& game) {
        return json{{"screen", Point(Sim::ScriptPlayer::UiCentre(game.GetApp().GetScene(), name))}};
    });
}

// Makes level `index` (0-based) the current one, locked or not, with the menu open as after a level
// start: the frame-rate test measures the heaviest levels without winning its way to them.
EMSCRIPTEN_KEEPALIVE const char* OrreryWebChooseLevel(int index) {
    return Ask([index](Web::WebGame&) {
        Source::LayerDefault* layer = Source::LayerDefault::DefaultOrNull();
        if (!layer) throw Engine::EngineError("there is no game layer");
        layer->ChooseLevel(index);
        return json{{"level", layer->CurLevelIndex()}};
    });
}

EMSCRIPTEN_KEEPALIVE const char* OrreryWebPositionOf(const char* path) {
    return Ask([path](Web::WebGame& game) {
        const Engine::Vec3 at = WorldPosition(game, path);
        return json{{"position", json::array({at.x, at.y, at.z})}};
    });
}

// Every button a player can see now (on an active object, its image not transparent) with its
// rectangle [x, y, width, height] in drawable pixels, so a test can check that each lies in the window.
EMSCRIPTEN_KEEPALIVE const char* OrreryWebButtons() {
    return Ask([](Web::WebGame& game) {
        std::vector<Engine::Button*> buttons;
        game.GetApp().GetScene().FindObjectsOfType(buttons);
        json shown = json::array();
        for (const Engine::Button* b : buttons) {
            const Engine::Graphic* g = b->Owner().GetComponent<Engine::Graphic>();
            if (!b->IsActiveAndEnabled() || !g || !g->IsActiveAndEnabled() || g->EffectiveAlpha() <= 0.01f)
                continue;
            const Engine::Rect r = Engine::RectTransform::Of(b->Owner().GetTransform()).WorldRect();
            shown.push_back(
                {{"name", b->Owner().Name()}, {"rect", json::array({r.x, r.y, r.width, r.height})}});
        }
        return json{{"buttons", shown}};
    });
}
}
