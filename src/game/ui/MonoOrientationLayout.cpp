/*
 * Moves a UI rectangle between its authored placement and a landscape one as the screen turns.
 * Setup stores the authored values as portrait and runs one Tick; from then on Tick calls Apply
 * only when the orientation differs from `applied`.
 */
#include "game/ui/MonoOrientationLayout.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoOrientationLayout::Placement, "Orrery.Source.MonoOrientationLayout.Placement") {
    type.Field("anchorMin", &Placement::anchorMin);
    type.Field("anchorMax", &Placement::anchorMax);
    type.Field("sizeDelta", &Placement::sizeDelta);
    type.Field("anchoredPosition", &Placement::anchoredPosition);
    type.Field("scale", &Placement::scale);
}

ORRERY_DEFINE_TYPE(MonoOrientationLayout, "Orrery.Source.MonoOrientationLayout") {
    type.Field("landscape", &MonoOrientationLayout::landscape);
}

void MonoOrientationLayout::Setup() {
    const RectTransform& rect = RectTransform::Of(*this);
    // Captured before the first Tick can replace it. Only the x scale is kept, so Apply gives y
    // the same value, even in portrait: an authored scale of (1, 0.5) becomes (1, 1).
    portrait = {rect.AnchorMin(), rect.AnchorMax(), rect.SizeDelta(), rect.AnchoredPosition(),
                rect.LocalScale().x};
    Tick(0.0f);
}

void MonoOrientationLayout::Tick(float /*dt*/) {
    const int wanted = Screen::Width() > Screen::Height() ? 1 : 0;
    // `applied` starts at -1, which matches neither orientation, so the Tick in Setup always
    // places the rectangle.
    if (wanted == applied) return;
    applied = wanted;
    Apply(wanted == 1 ? landscape : portrait);
}

void MonoOrientationLayout::Apply(const Placement& placement) {
    RectTransform& rect = RectTransform::Of(*this);
    rect.SetAnchors(placement.anchorMin, placement.anchorMax);
    rect.SetSizeDelta(placement.sizeDelta);
    rect.SetAnchoredPosition(placement.anchoredPosition);
    const Vec3 scale = rect.LocalScale();
    // Skips the write when x and y already match; z is carried over because a placement holds no
    // depth scale.
    if (scale.x != placement.scale || scale.y != placement.scale)
        rect.SetLocalScale(Vec3(placement.scale, placement.scale, scale.z));
}

}  // namespace Orrery::Source
