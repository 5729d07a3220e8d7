/*
 * Feeds the HUD along two paths. Each tick during play polls the current receiver and writes its
 * progress to the bar and the slider. The score instead comes through a watch on the layer's
 * observer, which starts a tween that moves `curScores` towards the real score while its update
 * callback prints it. The label therefore shows the rolling value, not the score itself.
 */
#include "game/ui/MonoPanelProgress.h"

#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/framework/Layer.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/DataGameMain.h"
#include "game/core/LayerDefault.h"
#include "game/level/MonoBallReceiver.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoPanelProgress, "Orrery.Source.MonoPanelProgress") {
    type.Field("panel", &MonoPanelProgress::panel);
    type.Field("animatorScoresCounter", &MonoPanelProgress::animatorScoresCounter);
    type.Field("progressBar", &MonoPanelProgress::progressBar);
    type.Field("progressBarSlider", &MonoPanelProgress::progressBarSlider);
    type.Field("textScoresCounter", &MonoPanelProgress::textScoresCounter);
    type.Field("scoresAnimTime", &MonoPanelProgress::scoresAnimTime);
}

MonoPanelProgress::MonoPanelProgress() {
    // Published on construction, so Default() can find the panel before Setup has run; a later
    // instance replaces an earlier one.
    _default.Reset(this);
}

void MonoPanelProgress::Setup() {
    GetLayer()->Observer().Watch(
        Delegate<int()>::Bound(this, [] { return DataGameMain::Default().Scores(); }),
        Delegate<void(int)>::Bound(this, [this](int) { UpdateViewScoreCounter(); }));
}

void MonoPanelProgress::Tick(float /*dt*/) {
    // Outside play the bar keeps its last value. During play a current receiver must exist, with a
    // goal above zero to divide by.
    if (!LayerDefault::Default().Playing()) return;
    const MonoBallReceiver& receiver = *MonoBallReceiver::Current();
    // The casts make this a float division: 3 balls of 12 give 0.25.
    const float fraction =
        static_cast<float>(receiver.receivedBalls) / static_cast<float>(receiver.requireToReceive);
    progressBar->SetFillAmount(fraction);
    progressBarSlider->SetValue(fraction);
}

void MonoPanelProgress::UpdateViewScoreCounter() {
    animatorScoresCounter->Play(AnimKeyScoresAdd);
    // Two live tweens would both write `curScores`, so the running one is ended first. The new one
    // starts from whatever CurScores returns: with 15 showing and a score of 30, it rolls from 15
    // to 30.
    if (tweenerScoresCounter.IsActive()) tweenerScoresCounter.Kill(false);
    tweenerScoresCounter = Tween();
    tweenerScoresCounter = TweenSystem::Of(GetScene())
                               .IntTo(Delegate<int()>::Member<&MonoPanelProgress::CurScores>(this),
                                      Delegate<void(int)>::Member<&MonoPanelProgress::SetCurScores>(this),
                                      DataGameMain::Default().Scores(), scoresAnimTime)
                               .OnUpdate(Action::Member<&MonoPanelProgress::ShowScores>(this));
}

void MonoPanelProgress::ShowScores() {
    textScoresCounter->SetText(std::to_string(curScores));
}

void MonoPanelProgress::CheckContent(ContentCheck& check) const {
    Animator::CheckHasState(check, "animatorScoresCounter", animatorScoresCounter.Get(), AnimKeyScoresAdd);
}

}  // namespace Orrery::Source
