#pragma once
// Delivers the primary pointer to the scene's UI, once per frame after behaviour starts and before the
// frame's ticks (FramePhase::BeforeUpdate). It finds the topmost raycastable graphic under the pointer
// (DrawOrder) or, when no graphic is hit, asks the added raycasters in order (world objects such as 2D
// colliders), and raises the events of PointerHandlers.h. The objects that took the press and the drag
// are held by weak handles: one destroyed meanwhile simply gets nothing more.
//
// Created on first use with the scene (Of); canvases create it when they are enabled.

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneSystem.h"
#include "engine/ui/PointerEventData.h"

namespace Orrery::Engine {

class Component;
class Graphic;
class SceneObject;

class EventSystem final : public SceneSystem {
  public:
    /// A hit test for objects outside the UI: the object under a screen point, or nullptr.
    using Raycaster = Delegate<SceneObject*(Vec2 screenPoint)>;

    explicit EventSystem(Scene& scene);

    /// The event system of `scene` (created on first use).
    static EventSystem& Of(Scene& scene);

    void Run(FramePhase phase, float dt) override;
    void OnSceneTeardown() override;

    /// Pixels the pointer must move from where it went down before a drag begins (10 by default).
    float DragThreshold() const noexcept { return dragThreshold_; }
    void SetDragThreshold(float pixels) noexcept { dragThreshold_ = pixels < 0.0f ? 0.0f : pixels; }
    /// A disabled event system delivers nothing; disabling it ends a press in progress (pointer-up and
    /// end-drag, no click), so no handler is left in the middle of a drag.
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);

    /// The topmost raycastable graphic under `screenPoint`, or nullptr.
    Graphic* RaycastUI(Vec2 screenPoint);
    /// Whether a raycastable graphic lies under the pointer now.
    bool IsPointerOverUI();
    /// Adds a hit test asked, in order of adding, when no graphic is hit.
    void AddRaycaster(Raycaster raycaster);
    void RemoveRaycaster(const Raycaster& raycaster);

    /// The object holding the current press, or nullptr.
    SceneObject* PressedObject() const noexcept { return data_.pressed.Get(); }
    /// The object holding the current drag (once it has begun), or nullptr.
    SceneObject* DraggedObject() const noexcept { return dragging_ ? data_.dragged.Get() : nullptr; }

  private:
    SceneObject* RaycastObject(Vec2 screenPoint);
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position, bool cancelled);

    /// The nearest object from `from` up that has a live component implementing I.
    template <class I>
    static SceneObject* FindHandler(SceneObject* from) noexcept;
    /// Calls `method` on every live component of `target` implementing I; false when there was none.
    template <class I, class M>
    bool Execute(SceneObject* target, M method);

    PointerEventData data_;
    std::vector<Raycaster> raycasters_;
    std::vector<Handle<Component>> handlers_;  // a stack, so that handlers may raise further events
    Vec2 lastPosition_{0.0f};
    float dragThreshold_ = 10.0f;
    bool enabled_ = true;
    bool pressing_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
};

}  // namespace Orrery::Engine
