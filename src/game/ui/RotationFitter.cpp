/*
 * Copies the root canvas's size delta onto its own rectangle with the axes swapped. Awake finds
 * the canvas once, and each later refit reads its current size through the stored handle.
 */
#include "game/ui/RotationFitter.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(RotationFitter, "Orrery.Source.RotationFitter") {}

void RotationFitter::Awake() {
    SceneObject* root = GetScene().FindWithTag(RootCanvasTag);
    if (!root)
        throw EngineError(ToString() + ": no active object is tagged \"" + std::string(RootCanvasTag) + "\"");
    const Canvas* canvas = root->GetComponent<Canvas>();
    // A tagged object without a canvas is tolerated, unlike a missing tag: the handle stays empty
    // and UpdateView does nothing.
    canvasTransform = canvas ? &canvas->GetRectTransform() : nullptr;
    UpdateView();
}

void RotationFitter::UpdateView() {
    const RectTransform* c = canvasTransform.Get();
    if (!c) return;
    const Vec2 size = c->SizeDelta();
    // A canvas of 1920 by 1080 gives this rectangle 1080 by 1920.
    RectTransform::Of(*this).SetSizeDelta(Vec2(size.y, size.x));
}

}  // namespace Orrery::Source
