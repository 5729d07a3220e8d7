/*
 * Runs a panel's life between None, Opened and Closed, with PanelFade as the one place where that
 * state changes. A transition plays its sound, updates the shared list of shown panels, raises the
 * event, and lastly queues a deactivation check and starts the animation in FadeTail. Blockers
 * divert an opening into WaitToShow, which calls PanelFade again once they are gone. The list is
 * static and ordered by opening, which UpperShaded relies on.
 */
#include "game/ui/MonoPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/Layer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataGameMain.h"
#include "game/services/ProcessorDeferredOperation.h"
#include "game/util/Functions.h"

namespace Orrery::Source {

using namespace Orrery::Engine;
using PoolLevel = ProcessorSoundPool::PoolLevel;

ORRERY_DEFINE_TYPE(MonoPanel, "Orrery.Source.MonoPanel") {
    type.Field("animator", &MonoPanel::animator);
    type.Field("fading", &MonoPanel::fading);
    type.Field("hideOnStart", &MonoPanel::hideOnStart);
    type.Field("closeOnShadowClick", &MonoPanel::closeOnShadowClick);
    type.Field("playShowHideAudio", &MonoPanel::playShowHideAudio);
    type.Field("saveInitialPosition", &MonoPanel::saveInitialPosition);
    type.Field("customAudioOnShow", &MonoPanel::customAudioOnShow);
    type.Field("audioOnShow", &MonoPanel::audioOnShow);
    type.Field("customAudioOnHide", &MonoPanel::customAudioOnHide);
    type.Field("audioOnHide", &MonoPanel::audioOnHide);
}

ORRERY_DEFINE_TYPE(MonoPanel::PanelList, "Orrery.Source.MonoPanel.PanelList") {
    type.Field("list", &MonoPanel::PanelList::list);
}

// List order matters on opening: each panel that opens becomes the last sibling and the newest
// shown one, so the last entry ends up uppermost among panels with the same parent.
void MonoPanel::PanelList::OpenPanels() {
    for (const Handle<MonoPanel>& panel : list)
        if (MonoPanel* p = panel.Get()) p->OpenPanel();
}

void MonoPanel::PanelList::ClosePanels() {
    for (const Handle<MonoPanel>& panel : list)
        if (MonoPanel* p = panel.Get()) p->PanelFade(FadeMode::Out);
}

void MonoPanel::OpenPanel() {
    // A closed panel's object may have been deactivated, so it is activated again before the fade
    // begins.
    Owner().SetActive(true);
    PanelFade(FadeMode::In);
}

void MonoPanel::ClosePanel() {
    PanelFade(FadeMode::Out);
}

void MonoPanel::TogglePanel(bool arg) {
    if (arg)
        OpenPanel();
    else
        PanelFade(FadeMode::Out);
}

void MonoPanel::PanelFade(FadeMode fadeMode) {
    const State previous = curState;
    if (fadeMode == FadeMode::In) {
        if (previous == State::Opened) return;
        // A blocked opening changes no state. Several attempts may each start a routine; the first
        // to finish opens the panel and the rest return at the Opened check above.
        if (!blockersToShow.empty()) {
            StartRoutine(WaitToShow());
            return;
        }
        // The sound comes before any change, so an exception for a missing clip or missing game
        // data leaves state and list untouched.
        if (previous != State::None && playShowHideAudio) PlayFadeSound(customAudioOnShow, audioOnShow, true);
        curShowedPanels.emplace_back(this);
        GetTransform().SetAsLastSibling();
        curState = State::Opened;
        onPanelShow_.Invoke();
        FadeTail(AnimKeyPanelFadeIn);
    } else {
        if (previous == State::Closed) return;
        if (previous != State::None && playShowHideAudio)
            PlayFadeSound(customAudioOnHide, audioOnHide, false);
        // Entries are matched by identity rather than position, since panels may close in any
        // order.
        std::erase_if(curShowedPanels, [this](const Handle<MonoPanel>& h) { return h.Get() == this; });
        curState = State::Closed;
        onPanelHide_.Invoke();
        FadeTail(AnimKeyPanelFadeOut);
    }
}

// A panel's own sound plays at the Global pool level, the default one at GameLevel. There is no
// fallback from a custom sound without a clip to the default: it throws.
void MonoPanel::PlayFadeSound(bool custom, AudioPlayData& own, bool show) {
    if (custom) {
        if (!own.clip)
            throw EngineError(ToString() + ": " + (show ? "customAudioOnShow" : "customAudioOnHide") +
                              " is set but " + (show ? "audioOnShow" : "audioOnHide") + " has no clip");
        own.Play(PoolLevel::Global);
        return;
    }
    DataGameMain* data = DataGameMain::DefaultOrNull();
    if (!data) throw EngineError(ToString() + ": no game data asset holds the default panel sounds");
    (show ? data->audioOnPanelShow : data->audioOnPanelHide).Play(PoolLevel::GameLevel);
}

void MonoPanel::FadeTail(std::string_view animation) {
    ProcessorDeferredOperation* deferred = ProcessorDeferredOperation::DefaultOrNull();
    if (!deferred) throw EngineError(ToString() + ": the deferred-operation service does not exist");
    // Queued before the animator is looked up, so a closed panel without an animator is still
    // deactivated although the lookup throws. Openings queue the check too, where it finds the
    // panel Opened and does nothing.
    deferred->Add(Action::Member<&MonoPanel::DeactivateIfClosed>(this), true, false, 1.0f);
    Animator* anim = animator.Get();
    if (!anim) throw EngineError(ToString() + ": no animator to play \"" + std::string(animation) + "\"");
    anim->Play(animation);
}

void MonoPanel::DeactivateIfClosed() {
    // The state is tested when the check runs, not when it was queued: a panel closed at 0 s and
    // reopened at 0.5 s is Opened at 1 s and stays active.
    if (curState == State::Closed) Owner().SetActive(false);
}

// Blockers form a set: registering one twice stores it once, so a single removal releases it, and
// removing an unknown one has no effect.
void MonoPanel::SetBlock(const void* blocker, bool arg) {
    const auto found = std::find(blockersToShow.begin(), blockersToShow.end(), blocker);
    if (arg) {
        if (found == blockersToShow.end()) blockersToShow.push_back(blocker);
    } else if (found != blockersToShow.end()) {
        blockersToShow.erase(found);
    }
}

// Checks once per frame. The list is empty when the loop ends, so the PanelFade call cannot start
// another wait.
Routine MonoPanel::WaitToShow() {
    while (!blockersToShow.empty())
        co_await NextFrame{};
    PanelFade(FadeMode::In);
}

MonoPanel* MonoPanel::UpperShaded() noexcept {
    // Walks from the newest entry to the oldest, passing over handles whose panel is gone and
    // panels without `fading`.
    for (auto it = curShowedPanels.rbegin(); it != curShowedPanels.rend(); ++it)
        if (MonoPanel* p = it->Get(); p && p->fading) return p;
    return nullptr;
}

void MonoPanel::Setup() {
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()); rect && !saveInitialPosition)
        rect->SetAnchoredPosition(Vec2(0.0f));
    // A panel that already left None keeps its state; without this test, hideOnStart would close
    // one that was opened before its set-up.
    if (curState != State::None) return;
    if (!hideOnStart) {
        OpenPanel();
        return;
    }
    // From None this fade is silent but still raises the hide event and sets Closed. The object is
    // then deactivated at once instead of after the deferred second.
    PanelFade(FadeMode::Out);
    Owner().SetActive(false);
}

void MonoPanel::HandleEnable() {
    CachedBehaviour::HandleEnable();
    // Without a layer there is nothing to bind the subtree to, so the step is skipped.
    if (Layer* layer = GetLayer()) Functions::InitializeAllChilds(GetTransform(), *layer);
}

// Besides this panel, the sweep drops entries whose panel no longer exists.
void MonoPanel::OnDestroy() {
    // A destroyed panel is no longer shown.
    std::erase_if(curShowedPanels, [this](const Handle<MonoPanel>& h) { return h.Get() == this || !h; });
    CachedBehaviour::OnDestroy();
}

void MonoPanel::CheckContent(ContentCheck& check) const {
    Animator::CheckHasState(check, "animator", animator.Get(), AnimKeyPanelFadeIn);
    Animator::CheckHasState(check, "animator", animator.Get(), AnimKeyPanelFadeOut);
}

}  // namespace Orrery::Source
