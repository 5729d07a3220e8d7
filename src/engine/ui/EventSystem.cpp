/*
 * Turns the per-frame pointer state into a press, drag and release sequence and calls the matching
 * handler interfaces. Run drives it: Press hit-tests and fixes the target objects in data_, Move
 * decides when a drag starts, and Release ends the sequence with or without a click. The
 * pressing_, dragging_ and eligibleForClick_ flags carry the state between frames. Handlers may
 * call back into the system, so flags are updated before events go out and targets are read again
 * from their handles.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/NodeQueries.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UISystem.h"

namespace Orrery::Engine {

namespace {
using NodeQueries::IsLive;
}  // namespace

EventSystem::EventSystem(Scene& scene) : SceneSystem(scene) {
    handlers_.reserve(16);
    raycasters_.reserve(4);
}

EventSystem& EventSystem::Of(Scene& scene) {
    return scene.System<EventSystem>();
}

// Press, move and release can all happen in one call, so a tap that starts and ends within a frame
// still clicks.
void EventSystem::Run(FramePhase phase, float /*dt*/) {
    if (phase != FramePhase::BeforeUpdate || !enabled_) return;
    const PointerState& pointer = Input::Pointer();
    const Vec2 position = pointer.position;
    if (pointer.pressed) {
        // A new press while one is running means its release was missed; cancelling gives the old
        // target its pointer-up before data_ is overwritten.
        if (pressing_) Release(position, true);
        Press(position);
    } else if (pressing_ && !pointer.held && !pointer.released) {
        // The release was never seen (input reset): end the press without a click.
        Release(position, true);
    }
    if (pressing_) Move(position);
    // Comes after Move, so the last movement is delivered as a drag before the drag ends.
    if (pointer.released && pressing_) Release(position, false);
    lastPosition_ = position;
}

// Drops the state without raising any event, unlike SetEnabled(false).
void EventSystem::OnSceneTeardown() {
    pressing_ = dragging_ = eligibleForClick_ = false;
    data_ = PointerEventData{};
    raycasters_.clear();
}

void EventSystem::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Uses the last known position, as no pointer reading comes with this call.
    if (!enabled_ && pressing_) Release(lastPosition_, true);
}

Graphic* EventSystem::RaycastUI(Vec2 screenPoint) {
    UISystem* ui = GetScene().FindSystem<UISystem>();
    if (!ui) return nullptr;
    ui->RefreshCanvases();
    Graphic* best = nullptr;
    ui->ForEachGraphic([&](Graphic& g) {
        // IsRaycastable must come first: it establishes that GetCanvas is not null, which this
        // line and DrawOrder::Compare rely on.
        if (!g.IsRaycastable() || !g.Raycast(screenPoint, g.GetCanvas()->EventCamera())) return;
        if (!best || DrawOrder::Compare(g, *best) > 0) best = &g;
    });
    return best;
}

bool EventSystem::IsPointerOverUI() {
    return RaycastUI(Input::MousePosition()) != nullptr;
}

void EventSystem::AddRaycaster(Raycaster raycaster) {
    // Entries whose target is gone are dropped here, so they do not pile up; the rest keep their
    // order.
    std::erase_if(raycasters_, [](const Raycaster& r) { return !r.TargetAlive(); });
    raycasters_.push_back(std::move(raycaster));
}

void EventSystem::RemoveRaycaster(const Raycaster& raycaster) {
    std::erase(raycasters_, raycaster);
}

SceneObject* EventSystem::RaycastObject(Vec2 screenPoint) {
    if (Graphic* g = RaycastUI(screenPoint)) return &g->Owner();
    for (std::size_t i = 0; i < raycasters_.size(); ++i)
        if (raycasters_[i].TargetAlive())
            if (SceneObject* o = raycasters_[i](screenPoint)) return o;
    return nullptr;
}

// An object whose handlers are all disabled is passed over, and the search goes on to its parent.
template <class I>
SceneObject* EventSystem::FindHandler(SceneObject* from) noexcept {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject& o = t->Owner();
        for (int i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (dynamic_cast<I*>(&c) && IsLive(c)) return &o;
        }
    }
    return nullptr;
}

// Collects the handlers first and calls them afterwards, because a call may change the component
// list. The result says whether any were collected, even if an earlier handler disabled them
// before their turn.
template <class I, class M>
bool EventSystem::Execute(SceneObject* target, M method) {
    if (!target) return false;
    const std::size_t base = handlers_.size();
    for (int i = 0; i < target->ComponentCount(); ++i) {
        Component& c = target->ComponentAt(i);
        if (dynamic_cast<I*>(&c) && IsLive(c)) handlers_.emplace_back(&c);
    }
    // Cuts the stack back to its height at entry on any exit, including an exception. A nested
    // Execute pushes above end and removes its own entries.
    struct Pop {
        std::vector<Handle<Component>>& stack;
        std::size_t base;
        ~Pop() { stack.resize(base); }
    } pop{handlers_, base};
    const std::size_t end = handlers_.size();
    // Each handler may disable or destroy the others: look each up again before calling it.
    for (std::size_t i = base; i < end; ++i)
        if (Component* c = handlers_[i].Get(); c && IsLive(*c)) (dynamic_cast<I*>(c)->*method)(data_);
    return end > base;
}

void EventSystem::Press(Vec2 position) {
    SceneObject* hit = RaycastObject(position);
    pressing_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = position;
    data_.hovered.Reset(hit);
    SceneObject* down = FindHandler<IPointerDownHandler>(hit);
    // With a pointer-down handler on a child and a click handler on its parent, the child takes
    // the press, and Release then finds the parent as click target, so no click is raised.
    data_.pressed.Reset(down ? down : FindHandler<IPointerClickHandler>(hit));
    data_.dragged.Reset(FindHandler<IDragHandler>(hit));
    // Makes the delta zero for the Move that follows in the same Run.
    lastPosition_ = position;
    // Runs last, so a handler that disables the system finds a complete press to end.
    Execute<IPointerDownHandler>(down, &IPointerDownHandler::OnPointerDown);
}

void EventSystem::Move(Vec2 position) {
    data_.position = position;
    data_.delta = position - lastPosition_;
    if (!data_.dragged.Get()) return;
    if (!dragging_) {
        const Vec2 moved = position - data_.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 <
        // 100 and waits; (6, 8) gives 100 and starts the drag.
        if (glm::dot(moved, moved) < dragThreshold_ * dragThreshold_) return;
        dragging_ = true;
        data_.dragging = true;
        // A drag taken by another object ends the press now.
        if (SceneObject* pressed = data_.pressed.Get(); pressed != data_.dragged.Get()) {
            eligibleForClick_ = false;
            // Cleared before the call, so PressedObject is already null inside the handler and
            // Release sends no second pointer-up.
            data_.pressed.Reset();
            Execute<IPointerUpHandler>(pressed, &IPointerUpHandler::OnPointerUp);
        }
        Execute<IBeginDragHandler>(data_.dragged.Get(), &IBeginDragHandler::OnBeginDrag);
    }
    // Tested again because a handler above may have ended the press.
    if (dragging_ && data_.delta != Vec2(0.0f))
        Execute<IDragHandler>(data_.dragged.Get(), &IDragHandler::OnDrag);
}

void EventSystem::Release(Vec2 position, bool cancelled) {
    // The press is over before any handler runs, so a handler that ends it again finds nothing to end.
    const bool clickable = eligibleForClick_ && !cancelled;
    const bool dragged = dragging_;
    pressing_ = dragging_ = eligibleForClick_ = false;
    data_.position = position;
    SceneObject* hit = cancelled ? nullptr : RaycastObject(position);
    data_.hovered.Reset(hit);
    SceneObject* pressed = data_.pressed.Get();
    // Decided before pointer-up runs, so what that handler changes in the scene does not affect
    // the choice.
    const bool click = clickable && pressed && pressed == FindHandler<IPointerClickHandler>(hit);
    Execute<IPointerUpHandler>(pressed, &IPointerUpHandler::OnPointerUp);
    // Read from the handle again, since the pointer-up handler may have destroyed the object.
    if (click) Execute<IPointerClickHandler>(data_.pressed.Get(), &IPointerClickHandler::OnPointerClick);
    if (dragged) Execute<IEndDragHandler>(data_.dragged.Get(), &IEndDragHandler::OnEndDrag);
    data_.dragging = false;
    data_.pressed.Reset();
    data_.dragged.Reset();
}

}  // namespace Orrery::Engine
