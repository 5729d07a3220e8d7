#pragma once
// A slider: a value between a minimum and a maximum shown by a fill rectangle that grows from one end of
// its parent and a handle rectangle placed at the value. Both are placed through their anchors (a fill
// whose image is of the filled type gets the fill amount instead). The player sets the value by pressing
// or dragging along the handle's parent (else the fill's parent) while the slider is interactable.

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace Orrery::Engine {

class RectTransform;

enum class SliderDirection {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
    ORRERY_TYPE(Slider, Selectable)

    Slider() = default;

    RectTransform* FillRect() const noexcept;
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const noexcept;
    void SetHandleRect(RectTransform* rect);
    SliderDirection Direction() const noexcept { return direction_; }
    void SetDirection(SliderDirection direction);

    float MinValue() const noexcept { return minValue_; }
    void SetMinValue(float value);
    float MaxValue() const noexcept { return maxValue_; }
    void SetMaxValue(float value);
    /// Values are rounded to whole numbers.
    bool WholeNumbers() const noexcept { return wholeNumbers_; }
    void SetWholeNumbers(bool value);

    float Value() const noexcept { return value_; }
    /// Clamped to [min, max] (rounded with whole numbers; a value that is not a number counts as min);
    /// raises OnValueChanged when the stored value changes.
    void SetValue(float value);
    /// The same without raising OnValueChanged.
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0 at min and 1 at max (0 for an empty range).
    float NormalizedValue() const noexcept;
    void SetNormalizedValue(float fraction);

    /// Raised with the new value; starts with one do-nothing handler.
    Event<float>& OnValueChanged() noexcept { return onValueChanged_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

  protected:
    void OnEnable() override;

  private:
    bool Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screenPoint);
    int Axis() const noexcept;
    bool Reversed() const noexcept;

    Handle<RectTransform> fillRect_;
    Handle<RectTransform> handleRect_;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Event<float> onValueChanged_;
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::SliderDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
                  {"TopToBottom", 3})
