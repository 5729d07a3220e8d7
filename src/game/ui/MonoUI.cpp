/*
 * Switches the UI between sets of panels through a table of states, and separately raises single
 * elements above their surroundings. The constructor publishes the object and fills the table with
 * an entry and an exit action per state, bound to this instance. SetCurState passes the table with
 * the old and the requested state to ApplyTransition, then stores, logs and announces an accepted
 * change. The actions resolve their panels through Panel, so a missing reference surfaces at the
 * transition that needs it. Highlighting does not depend on the state and keeps its own list of
 * what to restore.
 */
#include "game/ui/MonoUI.h"

#include <algorithm>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "game/services/ProcessorDebug.h"
#include "game/util/Functions.h"

namespace Orrery::Source {

using namespace Orrery::Engine;
using FadeMode = MonoPanel::FadeMode;

ORRERY_DEFINE_TYPE(MonoUI, "Orrery.Source.MonoUI") {
    type.Field("panelJoystick", &MonoUI::panelJoystick);
    type.Field("panelProgress", &MonoUI::panelProgress);
    type.Field("panelLevelFailed", &MonoUI::panelLevelFailed);
    type.Field("panelLevelWin", &MonoUI::panelLevelWin);
    type.Field("panelMainMenu", &MonoUI::panelMainMenu);
    type.Field("mainCanvas", &MonoUI::mainCanvas);
}

namespace {
void Nothing() {}
void NothingTo(std::int32_t) {}
}  // namespace

MonoUI::MonoUI() {
    _default.Reset(this);
    // None has a record of its own so that the first transition finds an exit action to run.
    Functions::AddState(statesMap, static_cast<std::int32_t>(State::None), Action::Function(&Nothing),
                        Delegate<void(std::int32_t)>::Function(&NothingTo));
    // These calls only bind methods to this object. The panel handles are still unset during
    // construction and are first resolved when an action runs.
    SetupStateMainMenu();
    SetupStatePlay();
    SetupStateFailed();
    SetupStateWin();
}

void MonoUI::SetCurState(State value) {
    // A refused request leaves here without a log line or an event. Since curState is assigned
    // after this call, code run by an exit or entry action still reads the old state.
    if (!ApplyTransition(statesMap, static_cast<std::int32_t>(curState), static_cast<std::int32_t>(value)))
        return;
    curState = value;
    ProcessorDebug::Log(this, "State changed to [" + EnumName(value) + "]");
    // Raised last, so a listener that asks for CurState gets the same value it was passed.
    OnStateChanged().Invoke(value);
}

Event<MonoUI::State>& MonoUI::OnStateChanged() noexcept {
    // One event is shared by all controllers, so listeners can subscribe before a controller
    // exists and stay subscribed when another replaces it.
    static Event<State> event;
    return event;
}

void MonoUI::ExitGame() {
    Runtime::Quit();
}

void MonoUI::SetHighlightUIElement(SceneObject& go, bool arg) {
    Canvas* canvas = go.GetComponent<Canvas>();
    // Records of canvases that no longer exist are dropped first. This must come before the
    // search, because erasing from the vector invalidates iterators into it.
    std::erase_if(highlights_, [](const Highlight& h) { return !h.canvas; });
    auto known = std::find_if(highlights_.begin(), highlights_.end(),
                              [&](const Highlight& h) { return canvas && h.canvas == canvas; });
    if (arg) {
        // An element that already has a canvas of its own keeps it and is raised through it.
        if (known == highlights_.end()) {
            // The sorting is saved on the first raise only. A repeated raise finds the record and
            // skips this, otherwise it would save the raised values as the ones to restore.
            Highlight record;
            if (canvas) {
                record.overrideSorting = canvas->OverrideSorting();
                record.sortingOrder = canvas->SortingOrder();
            } else {
                canvas = &go.AddComponent<Canvas>();
                record.added = true;
            }
            record.canvas = *canvas;
            highlights_.push_back(record);
        }
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(1);
    } else if (known != highlights_.end()) {
        // Copied because the erase below invalidates the iterator. A canvas that had override off
        // and order 5 was raised to on and 1, and gets off and 5 back from this copy.
        const Highlight record = *known;
        highlights_.erase(known);
        if (record.added) {
            // The canvas pointer cannot be null here, since a record matches only when the element
            // has a canvas.
            go.GetScene().Destroy(*canvas);
        } else {
            canvas->SetOverrideSorting(record.overrideSorting);
            canvas->SetSortingOrder(record.sortingOrder);
        }
    }
}

MonoPanel& MonoUI::Panel(const Handle<MonoPanel>& handle, const char* field) const {
    // The handle is resolved anew on each call, so a panel destroyed since the last transition is
    // reported by field name instead of being used.
    MonoPanel* panel = handle.Get();
    if (!panel) throw EngineError(ToString() + ": " + field + " is not set");
    return *panel;
}

// ---- states -----------------------------------------------------------------------------------

void MonoUI::SetupStateMainMenu() {
    Functions::AddState(statesMap, static_cast<std::int32_t>(State::MainMenu),
                        Action::Member<&MonoUI::StateMainMenuOnStart>(this),
                        Delegate<void(std::int32_t)>::Member<&MonoUI::StateMainMenuOnEnd>(this));
}

void MonoUI::SetupStatePlay() {
    Functions::AddState(statesMap, static_cast<std::int32_t>(State::Play),
                        Action::Member<&MonoUI::StatePlayOnStart>(this),
                        Delegate<void(std::int32_t)>::Member<&MonoUI::StatePlayOnEnd>(this));
}

void MonoUI::SetupStateFailed() {
    Functions::AddState(statesMap, static_cast<std::int32_t>(State::Failed),
                        Action::Member<&MonoUI::StateFailedOnStart>(this),
                        Delegate<void(std::int32_t)>::Member<&MonoUI::StateFailedOnEnd>(this));
}

void MonoUI::SetupStateWin() {
    Functions::AddState(statesMap, static_cast<std::int32_t>(State::Win),
                        Action::Member<&MonoUI::StateWinOnStart>(this),
                        Delegate<void(std::int32_t)>::Member<&MonoUI::StateWinOnEnd>(this));
}

void MonoUI::StateMainMenuOnStart() {
    Panel(panelMainMenu, "panelMainMenu").OpenPanel();
}

void MonoUI::StateMainMenuOnEnd(std::int32_t /*stateTo*/) {
    Panel(panelMainMenu, "panelMainMenu").PanelFade(FadeMode::Out);
}

void MonoUI::StatePlayOnStart() {
    Panel(panelProgress, "panelProgress").OpenPanel();
    Panel(panelJoystick, "panelJoystick").OpenPanel();
}

// The destination is ignored: both panels fade out whichever state follows.
void MonoUI::StatePlayOnEnd(std::int32_t /*stateTo*/) {
    Panel(panelProgress, "panelProgress").PanelFade(FadeMode::Out);
    Panel(panelJoystick, "panelJoystick").PanelFade(FadeMode::Out);
}

void MonoUI::StateFailedOnStart() {
    Panel(panelLevelFailed, "panelLevelFailed").OpenPanel();
}

void MonoUI::StateFailedOnEnd(std::int32_t /*stateTo*/) {
    Panel(panelLevelFailed, "panelLevelFailed").PanelFade(FadeMode::Out);
}

void MonoUI::StateWinOnStart() {
    Panel(panelLevelWin, "panelLevelWin").OpenPanel();
}

void MonoUI::StateWinOnEnd(std::int32_t /*stateTo*/) {
    Panel(panelLevelWin, "panelLevelWin").PanelFade(FadeMode::Out);
}

}  // namespace Orrery::Source
