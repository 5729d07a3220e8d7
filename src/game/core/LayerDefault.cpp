/*
 * Runs the cycle of levels. Setup adds the processors, finds the level list and calls Restart,
 * which moves on after a win; Restart and ChooseLevel both end in StartCurrentLevel. That saves
 * the index, clears the score, shows the menu and lets UpdateLevel swap the level objects. The
 * handles UpdateLevel gathers serve later calls: the resettable objects at the next swap, the
 * animation players at each speed change.
 */
#include "game/core/LayerDefault.h"

#include "engine/app/Runtime.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "game/core/DataGameMain.h"
#include "game/core/MonoLevelController.h"
#include "game/level/ActorBall.h"
#include "game/services/AnalyticsService.h"
#include "game/services/ProcessorDebug.h"
#include "game/services/ProcessorDeferredOperation.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/services/ProcessorSoundPool.h"
#include "game/services/ProcessorTweens.h"
#include "game/services/SaveGuard.h"
#include "game/ui/MonoUI.h"
#include "game/util/Functions.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(LayerDefault, "Orrery.Source.LayerDefault") {}
ORRERY_DEFINE_TYPE(LayerDefault::Level, "Orrery.Source.LayerDefault.Level") {
    type.Field("skybox", &Level::skybox);
    type.Field("levelCtrl", &Level::levelCtrl);
}
ORRERY_DEFINE_TYPE(LayerLevels, "Orrery.Source.LayerLevels") {
    type.Field("levels", &LayerLevels::levels);
}

LayerDefault::LayerDefault(Scene& scene) : Layer(scene) {
    _default.Reset(this);
}

void LayerDefault::SetPlayerWon(bool value) {
    if (value) Analytics::LevelComplete(curLevelIndex + 1);
    playerWon = value;
}

void LayerDefault::SetAnimSpeedGlobal(float value) {
    // Handles whose player no longer exists come back empty and are skipped.
    for (const auto& h : animationPlayers)
        if (AnimationPlayer* p = h.Get()) p->SetSpeed(value);
    animSpeedGlobal = value;
    // Raised after the value is stored, so listeners that read AnimSpeedGlobal get the new speed.
    OnAnimationGlobalSpeedChanged.Invoke();
}

void LayerDefault::Setup() {
    Add<ProcessorDebug>();
    Add<ProcessorDeferredOperation>();
    Add<ProcessorSaveLoad>();
    Add<ProcessorTweens>();
    Add<ProcessorSoundPool>();
    // A list filled in before Setup is kept; the scene is searched only when there is none.
    if (levels.empty())
        if (const LayerLevels* authored = GetScene().FindObjectOfType<LayerLevels>())
            levels = authored->levels;
    if (levels.empty())
        throw EngineError("LayerDefault: the scene lists no levels (a LayerLevels component)");
    MonoUI::Default().SetCurState(MonoUI::State::MainMenu);
    curLevelIndex = SaveGuard::Load<std::int32_t>(SaveKeyLastLevelIndex, 0);
    Restart();
}

void LayerDefault::Restart() {
    const int count = static_cast<int>(levels.size());
    // Winning the last of three levels takes the index from 2 to 3, which wraps to 0 and is
    // reported as level 1.
    if (playerWon) {
        ++curLevelIndex;
        if (curLevelIndex >= count) curLevelIndex = 0;
        Analytics::LevelStarted(curLevelIndex + 1);
        playerWon = false;
    } else if (firstStartPassed) {
        Analytics::LevelRestart(curLevelIndex + 1);
    } else {
        // The first start sends neither a start nor a restart event; it only makes later calls
        // count as restarts.
        firstStartPassed = true;
    }
    StartCurrentLevel();
}

void LayerDefault::ChooseLevel(int levelIndex) {
    const int count = static_cast<int>(levels.size());
    if (levelIndex < 0 || levelIndex >= count)
        throw EngineError("LayerDefault: there is no level " + std::to_string(levelIndex + 1) + " of " +
                          std::to_string(count));
    curLevelIndex = levelIndex;
    // A win still pending would make the next Restart advance past the level chosen here.
    playerWon = false;
    firstStartPassed = true;
    Analytics::LevelStarted(curLevelIndex + 1);
    StartCurrentLevel();
}

void LayerDefault::StartCurrentLevel() {
    const int count = static_cast<int>(levels.size());
    // A stored index from a longer list, or a negative one, starts over at the first level.
    if (curLevelIndex >= count || curLevelIndex < 0) curLevelIndex = 0;
    SaveGuard::Save<std::int32_t>(SaveKeyLastLevelIndex, curLevelIndex);
    DataGameMain::Default().SetScores(0);
    MonoUI::Default().SetCurState(MonoUI::State::MainMenu);
    UpdateLevel();
    // Must follow UpdateLevel, which gathers the players this speed is applied to.
    SetAnimSpeedGlobal(1.0f);
    playing = false;
}

void LayerDefault::UpdateLevel() {
    // These handles were gathered by the previous call, so this resets the outgoing level's
    // objects before it is switched off. On the first call the list is empty.
    for (const auto& h : resettable)
        if (Component* c = h.Get())
            if (auto* r = dynamic_cast<IResettable*>(c)) r->ResetOnRestart();
    std::vector<ActorBall*> balls;
    GetScene().FindObjectsOfType(balls);
    for (ActorBall* ball : balls)
        ball->DestroyNow(BallRemoval::Restart);
    // The switch sits between the two halves: resets and ball removal concern the old level, the
    // searches below the new one.
    EnableSelectedLevel(curLevelIndex);
    std::vector<IResettable*> found;
    GetScene().FindObjectsOfType(found);
    resettable.clear();
    // IResettable is not a Component itself, so the cast finds the component that a handle can
    // refer to.
    for (IResettable* r : found)
        if (auto* c = dynamic_cast<Component*>(r)) resettable.emplace_back(c);
    std::vector<AnimationPlayer*> players;
    GetScene().FindObjectsOfType(players);
    animationPlayers.assign(players.begin(), players.end());
}

void LayerDefault::EnableSelectedLevel(int levelIndex) {
    // Every level is switched off before one is switched on, so at most one level from the list
    // stays active.
    for (const Level& level : levels)
        if (MonoLevelController* ctrl = level.levelCtrl.Get()) ctrl->Owner().SetActive(false);
    Level& level = levels.at(static_cast<std::size_t>(levelIndex));
    MonoLevelController* ctrl = level.levelCtrl.Get();
    if (!ctrl)
        throw EngineError("LayerDefault: level " + std::to_string(levelIndex + 1) +
                          " has no level controller");
    GetScene().System<RenderSettings>().SetSkybox(level.skybox.Get());
    ctrl->Owner().SetActive(true);
    // Outside play (tools switching the shown level) the level is only shown, not started.
    if (!Runtime::IsPlaying()) return;
    // The level is bound and its children initialized before it is made current.
    ctrl->Bind(*this);
    Functions::InitializeAllChilds(ctrl->GetTransform(), *this);
    ctrl->SetAsCurrent();
}

}  // namespace Orrery::Source
