#pragma once
// The one top-level controller of the game's screens. The UI is always in one of five states; entering
// a state opens its panels and leaving it fades them out. Setting CurState applies the state-machine
// transition rule and logs the new state.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/StateDefault.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

class MonoUI : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoUI, Engine::CachedBehaviour)

    enum class State : std::int32_t { None = 0, MainMenu = 1, Play = 2, Failed = 3, Win = 4 };

    /// Registers the five states and publishes this controller in Default.
    MonoUI();
    /// The most recently created controller (never cleared).
    static MonoUI& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static MonoUI* DefaultOrNull() noexcept { return _default.Get(); }

    State CurState() const noexcept { return curState; }
    /// Requests a transition: the leaving state's exit action, then the new state's entry action, then
    /// the state changes and "State changed to [<name>]" is logged. A request for the current state, or
    /// for a value without a record, does nothing. A failing action (a panel reference not set) propagates
    /// and leaves the state as it was.
    void SetCurState(State value);

    /// Quits the application (for a button wired in the scene).
    void ExitGame();
    /// Raised after every accepted change of state (traces).
    static Engine::Event<State>& OnStateChanged() noexcept;
    /// `arg` true: gives `go` a canvas of its own with override sorting and order 1, so it draws above
    /// the rest of its canvas; false: destroys the canvas that call added, so it draws in its parent
    /// canvas again (a canvas `go` had before keeps existing and gets its own sorting back).
    void SetHighlightUIElement(Engine::SceneObject& go, bool arg);

    Engine::Handle<MonoPanel> panelJoystick;
    Engine::Handle<MonoPanel> panelProgress;
    Engine::Handle<MonoPanel> panelLevelFailed;
    Engine::Handle<MonoPanel> panelLevelWin;
    Engine::Handle<MonoPanel> panelMainMenu;
    /// The UI's main canvas; authored for the scene, not read here.
    Engine::Handle<Engine::Canvas> mainCanvas;

  protected:
    /// The controller takes no ticks.
    void HandleEnable() override {}

  private:
    void SetupStateMainMenu();
    void SetupStatePlay();
    void SetupStateFailed();
    void SetupStateWin();
    void StateMainMenuOnStart();
    void StateMainMenuOnEnd(std::int32_t stateTo);
    void StatePlayOnStart();
    void StatePlayOnEnd(std::int32_t stateTo);
    void StateFailedOnStart();
    void StateFailedOnEnd(std::int32_t stateTo);
    void StateWinOnStart();
    void StateWinOnEnd(std::int32_t stateTo);

    /// A canvas raised by SetHighlightUIElement: whether the call added it, and the sorting it had.
    struct Highlight {
        Engine::Handle<Engine::Canvas> canvas;
        bool added = false;
        bool overrideSorting = false;
        int sortingOrder = 0;
    };
    std::vector<Highlight> highlights_;

    /// The panel behind `handle`; an EngineError naming the field when it is not set or gone.
    MonoPanel& Panel(const Engine::Handle<MonoPanel>& handle, const char* field) const;

    State curState = State::None;
    StatesMap statesMap;
    static inline Engine::Handle<MonoUI> _default;
};

}  // namespace Orrery::Source

ORRERY_ENUM_NAMES(Orrery::Source::MonoUI::State, {"None", 0}, {"MainMenu", 1}, {"Play", 2}, {"Failed", 3},
                  {"Win", 4})
