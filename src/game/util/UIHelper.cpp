/*
 * Finds where the pointer falls in the canvas rectangle's own plane, as seen through its event
 * camera, then carries that local point, at depth 0, back to world space and drops its z.
 */
#include "game/util/UIHelper.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

Vec2 UIHelper::GetScreenSpaceOverlayMousePosition(const Canvas& canvasHolder) {
    const RectTransform& rect = canvasHolder.GetRectTransform();
    Vec2 local(0.0f);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Input::MousePosition(),
                                                             canvasHolder.EventCamera(), local);
    return Vec2(rect.TransformPoint(Vec3(local, 0.0f)));
}

}  // namespace Orrery::Source
