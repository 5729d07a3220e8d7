/*
 * Folds the enabled groups from a node up to the root into one Effect. It is worked out anew on
 * each query, so a changed group counts the next time EffectOn is called.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ChangeStamp.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(CanvasGroup, "Orrery.Engine.CanvasGroup") {
    type.Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
    type.Field("interactable", &CanvasGroup::interactable_);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

void CanvasGroup::SetAlpha(float alpha) noexcept {
    ChangeStamp::Assign(alpha_, Math::Clamp01(alpha));
}

CanvasGroup::Effect CanvasGroup::EffectOn(const Transform& node) noexcept {
    Effect effect;
    for (const Transform* t = &node; t; t = t->Parent()) {
        const SceneObject& o = t->Owner();
        bool stop = false;
        for (int i = 0; i < o.ComponentCount(); ++i) {
            const auto* group = dynamic_cast<const CanvasGroup*>(&o.ComponentAt(i));
            if (!group || !group->IsActiveAndEnabled()) continue;
            effect.alpha *= group->alpha_;
            effect.interactable = effect.interactable && group->interactable_;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts_;
            // Acted on only after the inner loop, so the other groups on the same object still
            // count. Alpha 0.5 here and 0.4 on the parent give 0.2, or 0.5 if this group ignores
            // its parents.
            stop = stop || group->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return effect;
}

}  // namespace Orrery::Engine
