#pragma once
// The transform of a UI node: a rectangle placed inside its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta.
//
// Anchors are normalised points of the parent rectangle (min and max; equal anchors pin the node to a
// point, different ones stretch it with the parent). The pivot is the normalised point of the node's own
// rectangle that sits at its local position. The anchored position is the pivot's offset from the anchor
// reference point (the anchors' span interpolated at the pivot); the size delta is the node's size minus
// the anchors' span.
//
// Layout is eager: every change of anchors, pivot, anchored position or size delta moves this node's
// local position at once, and a change of this node's rectangle re-places its children, so world
// positions read right after a change are already correct. Moving the node through the plain transform
// API (SetLocalPosition, SetPosition) is allowed too: the anchored position is always measured from the
// local position. A parent that is not a rect transform counts as a rectangle of size zero at its origin.

#include <array>

#include "engine/core/Rect.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

class RectTransform : public Transform {
    ORRERY_TYPE(RectTransform, Transform)

    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    ~RectTransform() override = default;

    Vec2 AnchorMin() const noexcept { return anchorMin_; }
    void SetAnchorMin(Vec2 anchor);
    Vec2 AnchorMax() const noexcept { return anchorMax_; }
    void SetAnchorMax(Vec2 anchor);
    /// Both anchors at once (one relayout).
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const noexcept { return pivot_; }
    /// Keeps the anchored position, so the rectangle moves around the new pivot.
    void SetPivot(Vec2 pivot);

    /// The pivot's offset from the anchor reference point, in the parent's local units.
    Vec2 AnchoredPosition() const noexcept { return Vec2(LocalPosition()) - anchorRef_; }
    void SetAnchoredPosition(Vec2 position);
    /// Size minus the anchors' span in the parent, in local units.
    Vec2 SizeDelta() const noexcept { return sizeDelta_; }
    void SetSizeDelta(Vec2 sizeDelta);
    /// Lower-left corner relative to the lower-left anchor.
    Vec2 OffsetMin() const noexcept { return AnchoredPosition() - sizeDelta_ * pivot_; }
    void SetOffsetMin(Vec2 offset);
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 OffsetMax() const noexcept { return AnchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }
    void SetOffsetMax(Vec2 offset);

    /// The node's rectangle in its own local space, relative to the pivot.
    Engine::Rect Rect() const noexcept { return rect_; }
    /// Makes the size along `axis` equal to `size` with the present anchors (adjusts the size delta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const noexcept;
    /// World-space bounds of the corners in the x/y plane.
    Engine::Rect WorldRect() const noexcept;
    /// The rectangle of the parent (zero when the parent is not a rect transform or there is none).
    Engine::Rect ParentRect() const noexcept;

    /// The rect transform of `component`'s object; throws EngineError naming the component when the
    /// object has a plain transform.
    static RectTransform& Of(const Component& component);

  protected:
    void OnParentChanged(bool worldPositionStays) override;

  private:
    friend class UISystem;
    void RefreshLive() override;
    /// Re-derives the anchor reference point and the rectangle from the parent's rectangle. With
    /// `keepAnchored` the local position follows (the anchored position stays); without it the local
    /// position stays and the anchored position is measured anew. Children follow a changed rectangle.
    void Relayout(bool keepAnchored, bool parentChanged);
    void MarkForLayout();

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
    Vec2 anchorRef_{0.0f};  // the point of the parent's space the anchored position is measured from
    Engine::Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    bool attached_ = false;      // linked into a scene (OnParentChanged has run)
    bool layoutQueued_ = false;  // waiting in the UI system's rebuild list
};

}  // namespace Orrery::Engine
