#pragma once
// Gives a UI rectangle the root canvas's size with width and height exchanged, for content shown
// turned by a quarter turn. The root canvas is the object tagged "Root Canvas", looked up once when
// the component is created (a canvas made later is not found). The fitter refits when it is enabled and
// whenever the layout pass rebuilds its node.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/ILayoutSelfController.h"
#include "engine/ui/RectTransform.h"

namespace Orrery::Source {

class RotationFitter : public Engine::Behaviour, public Engine::ILayoutSelfController {
    ORRERY_TYPE(RotationFitter, Engine::Behaviour)

    static constexpr const char* RootCanvasTag = "Root Canvas";

    /// Own size ← (canvas height, canvas width); nothing without a root canvas. Throws EngineError when
    /// the component's node is not a rect transform.
    void UpdateView();
    void SetLayoutHorizontal() override { UpdateView(); }
    void SetLayoutVertical() override { UpdateView(); }

    /// The root canvas's rectangle found at creation, or nullptr.
    Engine::RectTransform* CanvasTransform() const noexcept { return canvasTransform.Get(); }

  protected:
    /// Looks up the root canvas; throws EngineError when no active object is tagged "Root Canvas".
    void Awake() override;
    void OnEnable() override { UpdateView(); }

  private:
    Engine::Handle<Engine::RectTransform> canvasTransform;
};

}  // namespace Orrery::Source
