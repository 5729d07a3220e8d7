/*
 * Switches a rectangle between its authored placement and a landscape one, each optionally
 * mirrored left to right for left-handed players. Setup records the authored placement and pivot,
 * Tick works out which of the four combinations is wanted, and Apply writes it only when that
 * changes. Apply always starts from the recorded values, never from the current rectangle, so
 * repeated switches do not add up.
 */
#include "game/ui/MonoOrientationLayout.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AccessSettings.h"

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
    type.Field("mirrorLeftHanded", &MonoOrientationLayout::mirrorLeftHanded);
}

void MonoOrientationLayout::Setup() {
    const RectTransform& rect = RectTransform::Of(*this);
    // Must be read before the Tick below, which may overwrite the rectangle. Only the x scale is
    // kept, because Apply writes one value to both x and y.
    portrait = {rect.AnchorMin(), rect.AnchorMax(), rect.SizeDelta(), rect.AnchoredPosition(),
                rect.LocalScale().x};
    pivotX = rect.Pivot().x;
    Tick(0.0f);
}

void MonoOrientationLayout::Tick(float /*dt*/) {
    // A square screen counts as portrait.
    const bool wide = Screen::Width() > Screen::Height();
    const bool mirrored = mirrorLeftHanded && AccessSettings::LeftHanded();
    // One number for both choices: 0 portrait, 1 landscape, 2 mirrored portrait, 3 mirrored
    // landscape.
    const int wanted = (wide ? 1 : 0) + (mirrored ? 2 : 0);
    if (wanted == applied) return;
    applied = wanted;
    Apply(wide ? landscape : portrait, mirrored);
}

void MonoOrientationLayout::Apply(const Placement& placement, bool mirrored) {
    RectTransform& rect = RectTransform::Of(*this);
    // Minimum and maximum trade places in x so that they stay in order: anchors from 0.1 to 0.4
    // become 0.6 to 0.9.
    if (mirrored) {
        // x → 1 − x for anchors and pivot, −x for the offset from the anchors.
        rect.SetAnchors(Vec2(1.0f - placement.anchorMax.x, placement.anchorMin.y),
                        Vec2(1.0f - placement.anchorMin.x, placement.anchorMax.y));
        rect.SetPivot(Vec2(1.0f - pivotX, rect.Pivot().y));
        rect.SetAnchoredPosition(Vec2(-placement.anchoredPosition.x, placement.anchoredPosition.y));
    } else {
        rect.SetAnchors(placement.anchorMin, placement.anchorMax);
        rect.SetPivot(Vec2(pivotX, rect.Pivot().y));
        rect.SetAnchoredPosition(placement.anchoredPosition);
    }
    rect.SetSizeDelta(placement.sizeDelta);
    const Vec3 scale = rect.LocalScale();
    // The scale is written only when x or y differs, and z keeps its current value.
    if (scale.x != placement.scale || scale.y != placement.scale)
        rect.SetLocalScale(Vec3(placement.scale, placement.scale, scale.z));
}

}  // namespace Orrery::Source
