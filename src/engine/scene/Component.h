#pragma once
// Components live on scene objects, which own them. Behaviours are components with an enabled flag,
// lifecycle hooks and routines.
//
// Lifecycle (engine level): Awake once when the component joins a live scene (after its authored fields
// are set); OnEnable/OnDisable whenever it becomes or stops being enabled-and-active (activation runs
// parents before children, deactivation children first); Start once before the first frame update
// after its first enable; OnDestroy when destroyed. Components of template scenes get no hooks.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/TickList.h"

namespace Orrery::Engine {

class SceneObject;
class Transform;
class Scene;

class Component : public Object {
    ORRERY_TYPE(Component, Object)

    /// The scene object this component is on.
    SceneObject& Owner() const noexcept { return *owner_; }
    Transform& GetTransform() const noexcept;
    Scene& GetScene() const noexcept;

    template <class T>
    T* GetComponent() const;

    /// "<object name> (<full type name>)".
    std::string ToString() const override;

    /// Destroy() has been called; the component is removed at the end of the frame.
    bool DestroyPending() const noexcept { return destroyPending_; }
    /// Awake has run (components of template scenes never wake).
    bool IsAwake() const noexcept { return awake_; }

  protected:
    virtual void Awake() {}
    virtual void OnDestroy() {}

  private:
    friend class SceneObject;
    friend class Scene;
    virtual void RefreshLive() {}

    SceneObject* owner_ = nullptr;
    bool awake_ = false;
    bool destroyPending_ = false;
};

class Behaviour : public Component {
    ORRERY_TYPE(Behaviour, Component)

    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, awake and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const noexcept { return live_; }

    /// Starts a routine owned by this behaviour; its first step runs now.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle) noexcept;
    void StopAllRoutines() noexcept;

  protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    /// Per-frame engine updates, for behaviours that asked for them with ReceiveUpdates.
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    /// Ask for Update and/or LateUpdate while enabled; call from the constructor.
    void ReceiveUpdates(bool update, bool lateUpdate) noexcept {
        wantsUpdate_ = update;
        wantsLateUpdate_ = lateUpdate;
    }

  private:
    friend class Scene;
    void RefreshLive() override;

    bool enabled_ = true;
    bool live_ = false;
    bool started_ = false;
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    TickSlot updateSlot_, lateUpdateSlot_, startSlot_;
};

}  // namespace Orrery::Engine
