#pragma once
// The on-screen joystick: shown where the player presses while a run is in progress, its stick follows
// the finger's drag (the game camera's swipe) within a radius, and Direction is the stick's offset over
// that radius (length at most 1). Lives on a canvas where one unit is one screen pixel, since it places
// itself at the pointer's pixel position. Runs after all per-frame ticks.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace Orrery::Source {

class MonoJoystickController : public Engine::CachedBehaviour, public Engine::ITickLate {
    ORRERY_TYPE(MonoJoystickController, Engine::CachedBehaviour)

    MonoJoystickController();
    /// The most recently constructed joystick (never cleared).
    static MonoJoystickController& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static MonoJoystickController* DefaultOrNull() noexcept { return _default.Get(); }

    /// The stick's offset over the radius; (0, 0) while the pointer is up.
    Engine::Vec2 Direction() const noexcept { return _direction; }
    /// Direction as it was just before the last release.
    Engine::Vec2 LastDirection() const noexcept { return _lastDirection; }

    /// Shows the joystick under a press, hides it on release, and moves the stick; nothing while the
    /// game layer is not playing. `delta` is not used.
    void TickLate(float delta) override;

    /// The movable stick; its local position is the stick offset in pixels.
    Engine::Handle<Engine::Image> stick;
    /// The whole joystick graphic, active only from press to release.
    Engine::Handle<Engine::SceneObject> view;
    /// The stick's radius as a fraction of the screen width.
    float maxOffsetNormalizedByWidth = 0.1f;

  protected:
    /// Hides the joystick.
    void Setup() override;
    /// Hides the joystick, then leaves the update engine.
    void HandleDisable() override;

  private:
    Engine::SceneObject& View() const;

    Engine::Vec2 _direction{0.0f};
    Engine::Vec2 _lastDirection{0.0f};
    static inline Engine::Handle<MonoJoystickController> _default;
};

}  // namespace Orrery::Source
