#pragma once
// Base of everything a canvas draws (images, text labels): a colour, and whether the pointer can hit
// it. An enabled graphic on an active object registers with the scene's UI system, which is how the
// event system finds what lies under the pointer and the renderer what to draw. A graphic needs a rect
// transform and draws in the nearest enabled canvas above it (none: it is neither drawn nor hit).

#include "engine/core/ChangeStamp.h"
#include "engine/core/Math.h"
#include "engine/core/TickList.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
    ORRERY_TYPE(Graphic, Behaviour)

    Color GetColor() const noexcept { return color_; }
    void SetColor(Color color) noexcept { ChangeStamp::Assign(color_, color); }
    /// Whether the pointer can hit this graphic (a label over a button usually cannot).
    bool RaycastTarget() const noexcept { return raycastTarget_; }
    void SetRaycastTarget(bool value) noexcept { ChangeStamp::Assign(raycastTarget_, value); }

    RectTransform& GetRectTransform() const;
    /// The canvas this graphic draws in, or nullptr.
    Canvas* GetCanvas() const noexcept;
    /// The colour's alpha times the alpha of the canvas groups above (what the renderer uses).
    float EffectiveAlpha() const noexcept;
    /// A raycast target, enabled, in a canvas, and not under a group that lets raycasts through.
    bool IsRaycastable() const noexcept;
    /// Whether `screenPoint` (pixels) falls on this graphic as seen through `eventCamera` (nullptr for an
    /// overlay canvas). The base class tests the rectangle.
    virtual bool Raycast(Vec2 screenPoint, const Camera* eventCamera) const;

  protected:
    Graphic() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Color color_;
    bool raycastTarget_ = true;
    TickSlot slot_;
};

}  // namespace Orrery::Engine
