#pragma once
// What the event system tells pointer handlers. Transient: valid during the call only.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Orrery::Engine {

class SceneObject;

struct PointerEventData {
    /// Pointer position in screen pixels, (0, 0) at the bottom left.
    Vec2 position{0.0f};
    /// Movement since the previous frame, in pixels.
    Vec2 delta{0.0f};
    /// Where the pointer went down.
    Vec2 pressPosition{0.0f};
    /// A drag has begun: the pointer moved past the drag threshold while down.
    bool dragging = false;
    /// The topmost object under the pointer when the event is raised (empty over nothing).
    Handle<SceneObject> hovered;
    /// The object that took the press: the nearest one handling pointer-down, else the nearest one
    /// handling clicks.
    Handle<SceneObject> pressed;
    /// The object that takes the drag: the nearest one handling drags.
    Handle<SceneObject> dragged;
};

}  // namespace Orrery::Engine
