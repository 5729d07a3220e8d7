/*
 * Turns scene-loading progress reports into the opening and delayed fade-out of a panel. The
 * framework's event calls HandleSceneLoading, which opens the panel or starts CloseWithDelay; the
 * two share loadingScreenOpened, which keeps repeated reports from reopening the panel.
 */
#include "game/ui/MonoLoadingScreen.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/SceneLoading.h"
#include "game/services/ProcessorDebug.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoLoadingScreen, "Orrery.Source.MonoLoadingScreen") {
    type.Field("panel", &MonoLoadingScreen::panel);
    type.Field("closeDelay", &MonoLoadingScreen::closeDelay);
}

MonoLoadingScreen::MonoLoadingScreen() {
    _default.Reset(this);
}

void MonoLoadingScreen::Setup() {
    SceneLoading::OnProgress() += Delegate<void(float)>::Member<&MonoLoadingScreen::HandleSceneLoading>(this);
}

void MonoLoadingScreen::OnDestroy() {
    // The event's delegate points at this object, so it is removed before the object goes; it is
    // built exactly as in Setup so that the removal finds it.
    SceneLoading::OnProgress() -= Delegate<void(float)>::Member<&MonoLoadingScreen::HandleSceneLoading>(this);
    CachedBehaviour::OnDestroy();
}

MonoPanel& MonoLoadingScreen::Panel() const {
    MonoPanel* p = panel.Get();
    if (!p) throw EngineError(ToString() + ": panel is not set");
    return *p;
}

void MonoLoadingScreen::HandleSceneLoading(float progress) {
    // Reports of 0.2 and then 0.6 open the panel once: the second finds the flag set and goes
    // straight to the log.
    if (progress < 1.0f && !loadingScreenOpened) {
        Panel().OpenPanel();
        loadingScreenOpened = true;
    } else if (progress == 1.0f) {
        StartRoutine(CloseWithDelay(closeDelay));
    }
    // Rounding up logs 0.251 as 26%, and 0.995 already as 100% although the close has not started.
    const int percent = static_cast<int>(std::ceil(progress * 100.0f));
    ProcessorDebug::Log(this, "Scene Loading Progress: " + std::to_string(percent) + "%");
}

Routine MonoLoadingScreen::CloseWithDelay(float delay) {
    co_await WaitSeconds{delay};
    Panel().PanelFade(MonoPanel::FadeMode::Out);
    loadingScreenOpened = false;
}

}  // namespace Orrery::Source
