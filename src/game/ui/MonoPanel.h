#pragma once
// The animated panel every screen is made of. A panel opens and closes with the animator states
// "Panel In" and "Panel Out", plays a show or hide sound, is listed among the shown panels while it is
// open, can be held back from opening by blockers, and deactivates its object once it has stayed closed
// for a second of game time. State, list, events and sound change at once; the animation follows.
//
//   {"type": "MonoPanel", "animator": ".", "hideOnStart": true, "playShowHideAudio": true,
//    "customAudioOnShow": true, "audioOnShow": {"clip": "sounds/menu_show.wav"}}

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/framework/CachedBehaviour.h"
#include "game/services/AudioPlayData.h"

namespace Orrery::Source {

class MonoPanel : public Engine::CachedBehaviour, public Engine::IContentCheck {
    ORRERY_TYPE(MonoPanel, Engine::CachedBehaviour)

    enum class State : std::int32_t { None = 0, Opened = 1, Closed = 2 };
    enum class FadeMode : std::int32_t { In = 0, Out = 1 };

    /// An authored group of panels opened or closed together.
    struct PanelList {
        ORRERY_RECORD(PanelList)

        std::vector<Engine::Handle<MonoPanel>> list;

        /// OpenPanel on every panel, in list order (panels that are gone are skipped).
        void OpenPanels();
        /// PanelFade(Out) on every panel, in list order.
        void ClosePanels();
    };

    static constexpr std::string_view EventKeyOnPanelOpen = "EventOnPanelOpen";
    static constexpr std::string_view EventKeyOnPanelClose = "EventOnPanelClose";
    static constexpr std::string_view AnimKeyPanelFadeIn = "Panel In";
    static constexpr std::string_view AnimKeyPanelFadeOut = "Panel Out";

    /// Before play: the animator, when set, has both panel states.
    void CheckContent(Engine::ContentCheck& check) const override;

    /// Activates the panel's object, then fades in.
    void OpenPanel();
    /// Fades out; the object stays active until the deferred deactivation a second later.
    void ClosePanel();
    /// OpenPanel when `arg`, otherwise a fade out.
    void TogglePanel(bool arg);
    /// The open/close transition. Opening while open and closing while closed do nothing at all; the
    /// first fade of a panel (from None) is silent. Throws EngineError naming the panel when a custom
    /// sound has no clip (before any change) or when there is no animator (after every change).
    void PanelFade(FadeMode fadeMode);
    /// Registers (`arg` true) or removes a blocker; while any is registered the panel does not open.
    /// Blockers are compared by address and never dereferenced.
    void SetBlock(const void* blocker, bool arg);

    State CurState() const noexcept { return curState; }
    bool ShowAudioOnShow() const noexcept { return playShowHideAudio && customAudioOnShow; }
    bool ShowAudioOnHide() const noexcept { return playShowHideAudio && customAudioOnHide; }
    /// Raised when the panel opens. Starts with one do-nothing handler.
    Engine::Event<>& OnPanelShow() noexcept { return onPanelShow_; }
    /// Raised when the panel closes.
    Engine::Event<>& OnPanelHide() noexcept { return onPanelHide_; }

    /// The most recently opened panel that is open and has `fading` set, or nullptr.
    static MonoPanel* UpperShaded() noexcept;
    /// The open panels of the whole process, oldest first.
    static const std::vector<Engine::Handle<MonoPanel>>& CurShowedPanels() noexcept {
        return curShowedPanels;
    }

    /// Plays "Panel In" and "Panel Out"; required.
    Engine::Handle<Engine::Animator> animator;
    /// Shades the screen behind it (see UpperShaded).
    bool fading = false;
    /// Set-up hides the panel (true) or opens it (false).
    bool hideOnStart = true;
    /// Authored for scene wiring; the panel itself does not read it.
    bool closeOnShadowClick = false;
    bool playShowHideAudio = false;
    /// Set-up keeps the authored position (true) or centres the panel on its anchor (false).
    bool saveInitialPosition = false;
    /// Play `audioOnShow` at the global pool level instead of the game data's default show sound.
    bool customAudioOnShow = false;
    AudioPlayData audioOnShow;
    /// Play `audioOnHide` at the global pool level instead of the game data's default hide sound.
    bool customAudioOnHide = false;
    AudioPlayData audioOnHide;

  protected:
    /// Centres the panel unless told to keep its position, then opens or hides it, unless another
    /// component has already opened or closed it.
    void Setup() override;
    /// Binds every framework behaviour of the panel's subtree to the layer, so behaviours inside a panel
    /// that started hidden are set up the first time it is shown.
    void HandleEnable() override;
    void OnDestroy() override;

  private:
    Engine::Routine WaitToShow();
    void PlayFadeSound(bool custom, AudioPlayData& own, bool show);
    void FadeTail(std::string_view animation);
    void DeactivateIfClosed();

    Engine::Event<> onPanelShow_;
    Engine::Event<> onPanelHide_;
    State curState = State::None;
    std::vector<const void*> blockersToShow;

    static inline std::vector<Engine::Handle<MonoPanel>> curShowedPanels;
};

}  // namespace Orrery::Source

ORRERY_ENUM_NAMES(Orrery::Source::MonoPanel::State, {"None", 0}, {"Opened", 1}, {"Closed", 2})
ORRERY_ENUM_NAMES(Orrery::Source::MonoPanel::FadeMode, {"In", 0}, {"Out", 1})
