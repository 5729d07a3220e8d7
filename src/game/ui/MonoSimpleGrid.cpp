/*
 * Lays out child rectangles by child index, split into a column and a row. Update clears
 * `wasUpdated` and calls UpdateView, which sets it again once finished, so further calls before
 * the next Update return early. If the layout throws, the flag stays clear and a later call tries
 * again.
 */
#include "game/ui/MonoSimpleGrid.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSimpleGrid, "Orrery.Source.MonoSimpleGrid") {
    type.Field("dynamicSize", &MonoSimpleGrid::dynamicSize);
    type.Field("cellScale", &MonoSimpleGrid::cellScale);
    type.Field("cellCount", &MonoSimpleGrid::cellCount);
    type.Field("rowCount", &MonoSimpleGrid::rowCount);
    type.Field("offsetByCellX", &MonoSimpleGrid::offsetByCellX);
    type.Field("offsetByCellY", &MonoSimpleGrid::offsetByCellY);
    type.Field("offsetTop", &MonoSimpleGrid::offsetTop);
    type.Field("offsetlLeft", &MonoSimpleGrid::offsetlLeft);
}

void MonoSimpleGrid::Update(float /*dt*/) {
    wasUpdated = false;
    localRect = &RectTransform::Of(*this);
    UpdateView();
}

void MonoSimpleGrid::UpdateView() {
    if (wasUpdated || !Owner().ActiveInHierarchy()) return;
    const Transform& node = GetTransform();
    const int count = node.ChildCount();
    // rowCount is the divisor below, so it is checked before the loop; a grid without children may
    // keep the default of 0.
    if (count > 0 && rowCount < 1)
        throw EngineError(ToString() + ": rowCount is " + std::to_string(rowCount) +
                          ", it must be at least 1");
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        RectTransform& child = RectTransform::Of(node.GetChild(i));
        // With rowCount 3, child 4 gets c = 1 and r = 1: second column, second row.
        const int c = i % rowCount;
        const int r = static_cast<int>(std::trunc(static_cast<float>(i) / static_cast<float>(rowCount)));
        // Anchored to the parent's top-left corner, so x grows to the right and rows go down
        // through negative y. With cellScale 0.5, offsetlLeft 10 and offsetByCellX 100, column 1
        // lies at 5 + 50 = 55.
        child.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
        child.SetAnchoredPosition(
            Vec2(offsetlLeft * cellScale + offsetByCellX * cellScale * static_cast<float>(c),
                 -(cellScale * offsetTop) - cellScale * offsetByCellY * static_cast<float>(r)));
        child.SetLocalScale(Vec3(cellScale));
        // Only the second cell of each row counts towards the height.
        if (dynamicSize && c == 1) sum += child.SizeDelta().y * cellScale;
    }
    if (dynamicSize) {
        // `localRect` is filled by Update, so a direct UpdateView call before the first one falls
        // back to a lookup. The width delta is set to 0 along with the height.
        RectTransform* own = localRect.Get();
        (own ? *own : RectTransform::Of(*this)).SetSizeDelta(Vec2(0.0f, sum));
    }
    wasUpdated = true;
}

void MonoSimpleGrid::CheckContent(ContentCheck& check) const {
    if (rowCount < 1) check.FieldError("rowCount", "a grid needs at least 1 cell per row");
}

}  // namespace Orrery::Source
