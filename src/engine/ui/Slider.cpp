/*
 * Sends value changes through Set, which brings the value into range, stores it, moves the fill
 * and handle, and then notifies. Pointer input becomes a fraction along the track and takes the
 * same path. Fields filled through the type table bypass Set, so OnEnable runs the stored value
 * through it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Slider, "Orrery.Engine.Slider") {
    type.Field("fillRect", &Slider::fillRect_);
    type.Field("handleRect", &Slider::handleRect_);
    type.Field("direction", &Slider::direction_);
    type.Field("minValue", &Slider::minValue_);
    type.Field("maxValue", &Slider::maxValue_);
    type.Field("wholeNumbers", &Slider::wholeNumbers_);
    // Read as authored; clamped into the range when the slider is enabled.
    type.Field("value", &Slider::value_);
}

RectTransform* Slider::FillRect() const noexcept {
    return fillRect_.Get();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_.Reset(rect);
    UpdateVisuals();
}

RectTransform* Slider::HandleRect() const noexcept {
    return handleRect_.Get();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_.Reset(rect);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    // Raises the event only if the new bound moves the value.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
    // Needed even when the value stays, since Set then returns before drawing: 5 in 0..10 sits at
    // 0.5, but at 0.25 once the maximum is 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const noexcept {
    const float range = maxValue_ - minValue_;
    // Also works for a range written the wrong way round: from 10 to 0, the value 8 gives -2 / -10
    // = 0.2.
    return range == 0.0f ? 0.0f : Math::Clamp01((value_ - minValue_) / range);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Math::LerpUnclamped(minValue_, maxValue_, Math::Clamp01(fraction)));
}

bool Slider::Set(float value, bool notify) {
    // The range may be authored the wrong way round: clamp between its lower and upper ends.
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    // NaN is caught first because comparisons with it are false, so clamping could not bring it
    // into range.
    float v = std::isnan(value) ? minValue_ : std::clamp(value, low, high);
    if (wholeNumbers_) v = std::round(v);
    // Compared after clamping and rounding, so dragging on past an end raises no further events.
    if (v == value_) return false;
    value_ = v;
    UpdateVisuals();
    // Handlers run last and so find the new value and visuals already in place.
    if (notify) onValueChanged_.Invoke(v);
    return true;
}

// The result indexes a Vec2: 0 for x, 1 for y.
int Slider::Axis() const noexcept {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const noexcept {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    // n runs from the minimum's end, at from the left or bottom edge. RightToLeft with n = 0.25
    // gives at = 0.75, so the fill spans 0.75 to 1.
    const float at = Reversed() ? 1.0f - n : n;
    if (RectTransform* fill = fillRect_.Get()) {
        Vec2 min(0.0f);
        Vec2 max(1.0f);
        Image* image = fill->Owner().GetComponent<Image>();
        if (image && image->GetImageType() == ImageType::Filled) {
            // The image shows the fraction itself, so its anchors stay at the full 0 to 1.
            image->SetFillAmount(n);
        } else if (Reversed()) {
            min[axis] = at;
        } else {
            max[axis] = at;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vec2 min(0.0f);
        Vec2 max(1.0f);
        // Equal anchors pin the handle along the slider's axis; across it the handle stretches
        // with its parent.
        min[axis] = max[axis] = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::OnEnable() {
    // Silent, so enabling a slider raises no event. The explicit redraw that follows covers a
    // value that was already in range.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    if (!IsInteractable()) return;
    // The parent serves as the track because the handle and fill move with the value and would
    // shift the scale during a drag.
    const RectTransform* part = handleRect_ ? handleRect_.Get() : fillRect_.Get();
    const auto* track = part ? dynamic_cast<const RectTransform*>(part->Parent()) : nullptr;
    if (!track) return;
    const Canvas* canvas = Canvas::Of(*track);
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *track, screenPoint, canvas ? canvas->EventCamera() : nullptr, local))
        return;
    const int axis = Axis();
    const Engine::Rect rect = track->Rect();
    const float length = rect.Size()[axis];
    if (length == 0.0f) return;
    // The local point is relative to the pivot, so the lower edge is subtracted first: on a track
    // from -100 to 100, 50 gives 150 / 200 = 0.75, or 0.25 when reversed. Points beyond the ends
    // count as the ends.
    const float t = Math::Clamp01((local[axis] - rect.Min()[axis]) / length);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

}  // namespace Orrery::Engine
