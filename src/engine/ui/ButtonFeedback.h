#pragma once
// How a button answers the finger and the mouse: while pressed it shrinks to `pressedScale` and its
// image darkens to `pressedShade`; while the mouse rests over it (and no button is held) the image
// brightens to `hoverShade`, and a finger lifted from it leaves no hover behind. Put it next to the
// Button and its Image; the authored colour and scale are what it returns to. It changes only how the
// button looks, never what a click does.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Orrery::Engine {

class Image;

class ButtonFeedback : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    ORRERY_TYPE(ButtonFeedback, Behaviour)

  public:
    ButtonFeedback() { ReceiveUpdates(true, false); }

    float pressedScale = 0.94f;
    /// Multiplies the image's colour (not its alpha).
    float pressedShade = 0.8f;
    float hoverShade = 1.08f;

    bool Pressed() const noexcept { return pressed_; }
    bool Hovered() const noexcept { return hovered_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    void Apply();

    bool pressed_ = false;
    bool hovered_ = false;
    bool captured_ = false;
    Color baseColor_;
    Vec3 baseScale_{1.0f};
};

}  // namespace Orrery::Engine
