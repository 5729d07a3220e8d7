/*
 * Turns the game layer's playing and won flags into a timed, rated and recorded result. Tick
 * compares each flag with its value from the previous tick: a start or restart zeroes the clock,
 * and a fresh win calls RecordWin once.
 */
#include "game/core/MonoLevelResult.h"

#include "engine/core/FieldTraits.h"
#include "engine/scene/SceneObject.h"
#include "game/core/IGuestLevel.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelPar.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoLevelResult, "Orrery.Source.MonoLevelResult") {}

MonoLevelResult::MonoLevelResult() {
    _default.Reset(this);
}

void MonoLevelResult::Setup() {
    LevelProgress::UnlockedCount();
}

void MonoLevelResult::Tick(float dt) {
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) return;
    const bool playing = layer->Playing();
    if (playing && (!wasPlaying || restarted)) playSeconds = 0.0f;
    // Cleared only during play, so a restart made while play is stopped still counts when play
    // resumes.
    if (playing) restarted = false;
    if (playing) playSeconds += dt;
    wasPlaying = playing;
    const bool won = layer->PlayerWon();
    if (won && !wasWon) RecordWin();
    wasWon = won;
}

void MonoLevelResult::RecordWin() {
    LayerDefault& layer = LayerDefault::Default();
    lastLevelIndex = layer.CurLevelIndex();
    lastSeconds = playSeconds;
    const MonoLevelController* level = layer.CurLevel().levelCtrl.Get();
    const MonoLevelPar* par = level ? level->Owner().GetComponent<MonoLevelPar>() : nullptr;
    const int earned = par ? par->StarsFor(lastSeconds) : 0;
    if (IGuestLevel* own = level ? level->Owner().GetComponent<IGuestLevel>() : nullptr) {
        lastStars = earned;
        lastNewBest = false;  // a made level keeps its own record; the fanfare is for the shipped ones
        own->RecordWin(lastSeconds, lastStars);
    } else {
        // Read before RecordWin stores the new time, or the comparison could be against this very
        // win. A negative best means there is none yet.
        const float best = LevelProgress::BestTime(lastLevelIndex);
        lastNewBest = best < 0.0f || lastSeconds < best;
        // The stars kept are those LevelProgress returns, which need not equal the ones earned by
        // time.
        lastStars = LevelProgress::RecordWin(lastLevelIndex, lastSeconds, earned);
    }
    // Raised last, so a display that sees the count change finds the other fields filled in.
    ++resultCount;
}

}  // namespace Orrery::Source
