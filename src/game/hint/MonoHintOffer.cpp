/*
 * Adds up the play time that passes without progress and switches the view on once that time
 * reaches `after`. Tick compares level, section and ball count with the values stored by its last
 * full pass, and a change that counts as progress zeroes the time.
 */
#include "game/hint/MonoHintOffer.h"

#include "engine/core/FieldTraits.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/hint/MonoHintGhost.h"
#include "game/level/MonoBallReceiver.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoHintOffer, "Orrery.Source.MonoHintOffer") {
    type.Field("view", &MonoHintOffer::view);
    type.Field("after", &MonoHintOffer::after);
}

void MonoHintOffer::Show(bool show) {
    offered_ = show;
    if (SceneObject* shown = view.Get(); shown && shown->ActiveSelf() != show) shown->SetActive(show);
}

void MonoHintOffer::Tick(float dt) {
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    const MonoUI* ui = MonoUI::DefaultOrNull();
    MonoLevelController* level = MonoLevelController::Current();
    const MonoBallReceiver* receiver = MonoBallReceiver::Current();
    MonoHintGhost* ghost = MonoHintGhost::DefaultOrNull();
    const bool playing = layer && layer->Playing() && ui && ui->CurState() == MonoUI::State::Play;
    if (!playing || !level || !receiver || !ghost) {
        Show(false);
        return;
    }
    const int counted = receiver->receivedBalls;
    // Only a rise in the count restarts the wait; a lower count is just stored below, so the next
    // ball is measured from it.
    if (level != level_.Get() || level->curSectionIndex != section_ || counted > counted_ || ghost->Playing())
        quiet_ = 0.0f;
    else
        quiet_ += dt;
    level_.Reset(level);
    section_ = level->curSectionIndex;
    counted_ = counted;
    // Available() is asked only once the wait is over.
    Show(quiet_ >= after && ghost->Available());
}

}  // namespace Orrery::Source
