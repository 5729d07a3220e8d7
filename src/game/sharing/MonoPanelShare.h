#pragma once
// The share panel, opened from the settings: "Share this level" hands the code of the level the game
// is on to the host (ShareHost: the clipboard on the desktop, a link on the web); "Paste a level code"
// (where the host can paste) reads a code and, when it reads, asks the host to play it, which proves it
// first; while a shared level plays, "Back to my levels" takes its place. A line under the buttons says
// what happened, localized: copied, shared, checking, or why a code was refused (the reason in full goes
// to the log). A notice the host left at start (a code refused before the game began) opens the panel
// with it. The panel closes with its Back button, and with the settings.
//
// The component sits in the scene file, which reaches both the settings and the panel (its own file):
//   {"type": "MonoPanelShare", "panel": "/Canvas/Share#MonoPanel",
//    "buttonOpen": "/Canvas/Settings/Card/ButtonShare#Button",
//    "buttonShare": "/Canvas/Share/Card/ButtonShareLevel#Button", ... "buttonPaste", "buttonLeave",
//    "buttonBack", "message": "/Canvas/Share/Card/Message#LocalizedRichText"}

#include <string>
#include <string_view>

#include "engine/content/ContentCheck.h"
#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/ui/Button.h"
#include "game/sharing/ShareCode.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoPanel.h"
#include "game/ui/localization/LocalizedRichText.h"

namespace Orrery::Source {

class MonoPanelShare : public Engine::CachedBehaviour, public Engine::IContentCheck {
    ORRERY_TYPE(MonoPanelShare, Engine::CachedBehaviour)

    MonoPanelShare();
    static MonoPanelShare* DefaultOrNull() noexcept { return _default.Get(); }

    Engine::Handle<MonoPanel> panel;
    /// The settings' button that opens the panel.
    Engine::Handle<Engine::Button> buttonOpen;
    Engine::Handle<Engine::Button> buttonShare;
    Engine::Handle<Engine::Button> buttonPaste;
    Engine::Handle<Engine::Button> buttonLeave;
    Engine::Handle<Engine::Button> buttonBack;
    /// The line that says what happened; hidden while there is nothing to say.
    Engine::Handle<LocalizedRichText> message;

    void Open();
    void Close();
    /// Hands out the code of the level the game is on.
    void ShareLevel();
    /// Reads a code from the host's paste and asks the host to play it.
    void PasteLevel();
    /// Asks the host for the game's own levels again.
    void LeaveShared();

    /// The localization key of the line shown now ("" for none).
    const std::string& MessageKey() const noexcept { return messageKey; }

    /// The code of the level named `levelName` the game plays (its files by LevelFiles::Of); a
    /// ContentError when they cannot be read or make no code.
    static std::string CodeOfLevel(const std::string& levelName);
    /// What the player is told for a refused code.
    static std::string_view RefusalKey(ShareCode::Problem problem) noexcept;
    /// What the player is told for a code whose proof did not win.
    static constexpr std::string_view UnwinnableKey = "share_refused_unwinnable";

    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;
    void OnDestroy() override;

  private:
    void Say(std::string_view key);
    void Refresh();
    void HandleOverlayChanged(MonoGameFlow::Overlay overlay);

    std::string messageKey;
    bool subscribed = false;
    static inline Engine::Handle<MonoPanelShare> _default;
};

}  // namespace Orrery::Source
