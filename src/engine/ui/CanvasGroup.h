#pragma once
// Settings for a whole UI subtree: an alpha that multiplies down the tree, and whether the subtree's
// controls can be used and its graphics can be hit by the pointer. Only enabled groups count; a group
// that ignores parent groups cuts off the groups above it.

#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Transform;

class CanvasGroup : public Behaviour {
    ORRERY_TYPE(CanvasGroup, Behaviour)

    /// What the enabled groups on a node and its ancestors add up to.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    CanvasGroup() = default;

    float Alpha() const noexcept { return alpha_; }
    /// Clamped to [0, 1].
    void SetAlpha(float alpha) noexcept;
    bool Interactable() const noexcept { return interactable_; }
    void SetInteractable(bool value) noexcept { interactable_ = value; }
    /// False lets the pointer pass through the subtree's graphics to whatever lies below.
    bool BlocksRaycasts() const noexcept { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) noexcept { blocksRaycasts_ = value; }
    bool IgnoreParentGroups() const noexcept { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) noexcept { ignoreParentGroups_ = value; }

    /// The combined effect of the enabled groups on `node` and its ancestors.
    static Effect EffectOn(const Transform& node) noexcept;

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Orrery::Engine
