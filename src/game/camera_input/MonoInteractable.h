#pragma once
// Makes a flat object draggable and clickable with the pointer. The mode is chosen at every enable:
//   - UI mode, when the object lies under a canvas: it moves in the canvas's world space, following the
//     pointer projected onto the canvas;
//   - world mode, without a canvas: the pointer is taken into the world through the game camera and the
//     object moves (through its 2D rigid body when asked) or turns about its own centre.
// A drag keeps the offset at which the object was grabbed, optionally at a limited speed. A release
// counts as a click only while `Interactable` is set and the game camera has not moved sideways (x)
// since the press. Nothing moves and nothing is clicked until something sets `Interactable` to true.
//
// Pointer events come from the UI event system: the object needs a raycastable graphic (UI mode) or
// an enabled 2D collider (world mode) to be hit.

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Orrery::Source {

class MonoInteractable : public Engine::CachedBehaviour,
                         public Engine::ITick,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler,
                         public Engine::IPointerClickHandler,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler {
    ORRERY_TYPE(MonoInteractable, Engine::CachedBehaviour)

    /// Move at most `speed` × frame time per tick instead of jumping to the target.
    bool limitSpeed = false;
    /// World mode only: turn about the object's centre instead of moving.
    bool rotating = false;
    /// World mode only: move through the 2D rigid body when there is one.
    bool physicsMove = false;
    /// Units (world or canvas) per second while `limitSpeed` is set.
    float speed = 0.0f;

    static constexpr const char* EventKeyOnClick = "EventKeyOnClick";
    static constexpr const char* EventKeyOnDragStart = "EventKeyOnDragStart";
    static constexpr const char* EventKeyOnDragEnd = "EventKeyOnDragEnd";

    /// Raised at every begin-drag, also while not interactable.
    Engine::Event<>& OnDragStart() noexcept { return onDragStart; }
    /// Raised at every end-drag.
    Engine::Event<>& OnDragEnd() noexcept { return onDragEnd; }
    /// Raised by an accepted release.
    Engine::Event<>& OnClick() noexcept { return onClick; }

    bool Interactable() const noexcept { return interactable; }
    /// Stores the value, switches the 2D collider (when there is one) to match and ends a drag in
    /// progress without raising OnDragEnd.
    void SetInteractable(bool value);
    bool IsDrag() const noexcept { return isDrag; }
    /// Whether the local position (x, y) changed since the previous tick; every tick overwrites it.
    bool PositionChanged() const noexcept { return positionChanged; }
    void SetPositionChanged(bool value) noexcept { positionChanged = value; }
    /// Whether the z component of the world rotation changed since the previous tick.
    bool RotationChanged() const noexcept { return rotationChanged; }
    void SetRotationChanged(bool value) noexcept { rotationChanged = value; }

    /// The 2D collider and rigid body on the object, as found at the last enable (empty where none).
    Engine::Collider2D* GetCollider() const noexcept { return collider.Get(); }
    Engine::Rigidbody2D* GetRigidbody2D() const noexcept { return rigidbody2D.Get(); }
    /// The canvas above the object found at the last enable; none means world mode.
    Engine::Canvas* GetCanvas() const noexcept { return canvas.Get(); }

    /// Each frame while enabled: the change flags, then the drag's move or turn. A failure is logged as
    /// an error and stops the ticks until the behaviour is disabled and enabled again.
    void Tick(float delta) override;

    void OnBeginDrag(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;
    void OnEndDrag(const Engine::PointerEventData& data) override;
    void OnPointerClick(const Engine::PointerEventData& data) override;
    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;

  protected:
    void HandleEnable() override;
    void HandleDisable() override;

  private:
    void TickDrag(float delta);
    /// The pointer in the world (x, y) through the game camera.
    Engine::Vec2 PointerInWorld() const;
    /// The game camera's world position (x, y).
    Engine::Vec2 GameCameraPosition() const;
    const Engine::Canvas& RequireCanvas() const;
    Engine::RectTransform& RequireRect() const;

    Engine::Event<> onDragStart;
    Engine::Event<> onDragEnd;
    Engine::Event<> onClick;
    Engine::Handle<Engine::Collider2D> collider;
    Engine::Handle<Engine::Rigidbody2D> rigidbody2D;
    bool isDrag = false;
    bool interactable = false;
    bool positionChanged = false;
    bool rotationChanged = false;
    Engine::Vec2 startDragMousePos{0.0f};
    Engine::Vec2 startBodyPos{0.0f};
    Engine::Vec2 prevBodyPos{0.0f};
    Engine::Vec2 cameraPosOnPointerDown{0.0f};
    Engine::Handle<Engine::RectTransform> rect;
    Engine::Handle<Engine::Canvas> canvas;
    float startAngleDiff = 0.0f;
    float prevAngle = 0.0f;
    /// A canvas was found at the last enable; fixed until the next one, even if the canvas goes.
    bool uiMode = false;
};

}  // namespace Orrery::Source
