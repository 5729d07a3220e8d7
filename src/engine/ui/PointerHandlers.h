#pragma once
// The pointer events a component can take, one interface each. The event system finds the topmost
// graphic (or other hit object) under the pointer and raises an event on the nearest object, from the
// hit one up through its ancestors, that has an enabled component implementing it; every such component
// on that object gets the call, in component order.
//
//   pointer-down  when the pointer goes down;
//   pointer-up    when it goes up, to the object that took the press;
//   click         after that, when it goes up over the same object that took the press;
//   begin-drag    when it has moved past the drag threshold while down;
//   drag          every frame it moves while dragging;
//   end-drag      when it goes up after a drag began.
// Pointer-up, click and end-drag go to the objects chosen at the press, wherever the pointer is then.
// When the drag is taken by another object than the press (a list dragged by a finger that went down on
// one of its buttons), the press ends as the drag begins: its object gets pointer-up then, and no click.

#include "engine/ui/PointerEventData.h"

namespace Orrery::Engine {

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace Orrery::Engine
