#pragma once
// The level's intro card, shown over the main menu before play: "Level N" and the level's name, its set,
// one line on what is new in it, and the targets (three stars within the par, two within twice it). A
// tap anywhere on the card begins the run: its full-screen button is the start menu's start button, so
// the clock starts with that tap. Escape or Back closes it, back to the menu.
//
// The menu's Play button opens it; so do the win panel's next-level button and the level select, after
// they have started their level. With the player's setting to skip the intros of won levels
// (SkipWonIntros, kept in the preferences store) a level already won begins at once. A scene without a
// MonoLevelIntro starts play from the menu's start button, as before.
//
//   {"type": "MonoLevelIntro", "menu": ".#MonoPanel", "card": "./Intro#MonoPanel",
//    "startMenu": ".#MonoPanelStartMenu", "buttonPlay": "./ButtonStart#Button"}
// The card (inside the menu's panel, which carries it out when play begins) has its labels under
// "Card": "Set", "Level", "Name", "New", and "Targets", a badge whose lines "Three" and "Two" show the
// targets; the badge is hidden for a level without a par, a label without text for a level the level
// catalogue does not name.

#include <string>
#include <string_view>

#include "engine/content/ContentCheck.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/Button.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoPanelStartMenu;

class MonoLevelIntro : public Engine::CachedBehaviour, public Engine::ITick, public Engine::IContentCheck {
    ORRERY_TYPE(MonoLevelIntro, Engine::CachedBehaviour)

    static constexpr std::string_view SaveKeySkipWonIntros = "SkipWonIntros";

    MonoLevelIntro();
    /// The most recently created one, or nullptr when the scene has none.
    static MonoLevelIntro* DefaultOrNull() noexcept { return _default.Get(); }

    /// The menu's panel, which the card lies on.
    Engine::Handle<MonoPanel> menu;
    Engine::Handle<MonoPanel> card;
    /// Its start button (the card's full-screen button) begins the run.
    Engine::Handle<MonoPanelStartMenu> startMenu;
    /// The menu's Play button, which opens the card.
    Engine::Handle<Engine::Button> buttonPlay;

    /// Opens the card for the current level over the open main menu, or begins at once for a won level
    /// when the player skips those intros. Does nothing while the menu is not open.
    void Show();
    /// Closes the card, back to the menu.
    void Close();
    /// Begins the run, as the card's tap does.
    void Begin();
    /// Space: begins when the card is open, opens it otherwise.
    void HandleSpace();
    bool Shown() const noexcept { return shown; }

    /// The player's setting: a level already won begins without its card.
    static bool SkipWonIntros();
    static void SetSkipWonIntros(bool skip);

    /// Raised when the card opens, and when the player closes it back to the menu (not when it goes
    /// with the menu as play begins).
    static Engine::Event<>& OnShown() noexcept;
    static Engine::Event<>& OnClosedToMenu() noexcept;

    /// Rewrites the card when the language changed while it is open.
    void Tick(float dt) override;
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;

  private:
    void Refresh();
    void HandleMenuShow();
    void HandleMenuHide();
    /// Fades the card without its own sound (the menu's plays for both).
    void FadeQuietly(MonoPanel::FadeMode mode);
    void SetBlocksRaycasts(bool blocks);

    bool shown = false;
    std::int64_t menuShownFrame = -1;
    std::string shownLanguage;
    static inline Engine::Handle<MonoLevelIntro> _default;
};

}  // namespace Orrery::Source
