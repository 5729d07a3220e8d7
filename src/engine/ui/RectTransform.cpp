/*
 * Places a node's rectangle from its anchors, pivot and size delta relative to the parent's
 * rectangle. Setters that affect the shape store their value and call Relayout, which recomputes
 * anchorRef_ and rect_, queues the node for the UISystem layout pass and descends into the
 * children when the rectangle changed. The local position is anchorRef_ plus the anchored
 * position, so the two must be kept in step.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include "engine/core/ChangeStamp.h"

#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(RectTransform, "Orrery.Engine.RectTransform") {
    // Through the setters, so that loaded and copied nodes are placed like edited ones. Each setter keeps
    // the others' values, so the order in which content lists them does not matter.
    type.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
    type.Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
    type.Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
    type.Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
    type.Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    SetAnchors(anchor, anchorMax_);
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    SetAnchors(anchorMin_, anchor);
}

// Stores both ends before a single Relayout, so children do not see a half-changed pair.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout(true, false);
}

// The anchored position is kept, so the rectangle itself shifts: with joined anchors and width
// 100, going from pivot 0.5 to 0 moves its left edge from -50 to 0 around an unmoved origin.
void RectTransform::SetPivot(Vec2 pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    Relayout(true, false);
}

// Needs no Relayout, because rect_ is relative to the node's own origin and does not change with
// its position.
void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Vec3 local = LocalPosition();
    const Vec3 next(anchorRef_ + position, local.z);
    if (next != local) SetLocalPosition(next);
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    if (sizeDelta == sizeDelta_) return;
    sizeDelta_ = sizeDelta;
    Relayout(true, false);
}

// Moves the low edges and leaves the high ones. With pivot 0.25 and a shift of 10, the size
// shrinks by 10 and the position moves by 7.5; the low edge moves 7.5 + 2.5 = 10 and the high edge
// 7.5 - 7.5 = 0.
void RectTransform::SetOffsetMin(Vec2 offset) {
    const Vec2 shift = offset - OffsetMin();
    const Vec2 anchored = AnchoredPosition() + shift * (Vec2(1.0f) - pivot_);
    SetSizeDelta(sizeDelta_ - shift);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    const Vec2 shift = offset - OffsetMax();
    const Vec2 anchored = AnchoredPosition() + shift * pivot_;
    SetSizeDelta(sizeDelta_ + shift);
    SetAnchoredPosition(anchored);
}

// The anchors already contribute their span of the parent, so the delta is the remainder: parent
// width 400, anchors 0.25 to 0.75 and size 150 give 150 - 200 = -50. The other axis keeps its
// delta.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const float span = ParentRect().Size()[i] * (anchorMax_[i] - anchorMin_[i]);
    Vec2 delta = sizeDelta_;
    delta[i] = size - span;
    SetSizeDelta(delta);
}

RectTransform& RectTransform::Of(const Component& component) {
    auto* rect = dynamic_cast<RectTransform*>(&component.GetTransform());
    if (!rect)
        throw EngineError("the " + std::string(component.Type().ShortName()) + " on \"" +
                          component.Owner().Name() + "\" needs a rect transform");
    return *rect;
}

Engine::Rect RectTransform::ParentRect() const noexcept {
    const auto* parent = dynamic_cast<const RectTransform*>(Parent());
    // Under a parent without a rectangle, the anchors are resolved against a default Rect.
    return parent ? parent->rect_ : Engine::Rect{};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const noexcept {
    const Vec2 min = rect_.Min();
    const Vec2 max = rect_.Max();
    const Mat4 m = LocalToWorldMatrix();
    auto world = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    // Order in local space: bottom left, top left, top right, bottom right.
    return {world(min.x, min.y), world(min.x, max.y), world(max.x, max.y), world(max.x, min.y)};
}

// The axis-aligned bounds in world x and y, with z dropped; a square of side 2 turned by 45
// degrees gives about 2.83 each way.
Engine::Rect RectTransform::WorldRect() const noexcept {
    const std::array<Vec3, 4> corners = WorldCorners();
    Vec2 min(corners[0]);
    Vec2 max(corners[0]);
    for (const Vec3& c : corners) {
        min = glm::min(min, Vec2(c));
        max = glm::max(max, Vec2(c));
    }
    return Engine::Rect::MinMax(min, max);
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
    attached_ = true;
    // Re-parenting that keeps the world pose keeps the local position and re-measures the anchored
    // position; otherwise (creation, SetParent(p, false)) the authored anchored position stays.
    Relayout(!worldPositionStays, true);
}

void RectTransform::RefreshLive() {
    // A node that comes back into the active tree may have missed rebuilds while it was away.
    if (attached_ && Owner().ActiveInHierarchy()) MarkForLayout();
}

// For parent x -200 and width 400, anchors 0.25 and 0.75, pivot 0.5 and size delta 20, the low
// anchor is -100, the span 200, the reference point 0, the size 220 and the local x -110.
void RectTransform::Relayout(bool keepAnchored, bool parentChanged) {
    ChangeStamp::Next();  // the rectangle (what is drawn in it) may change
    const Engine::Rect parent = ParentRect();
    const Vec2 anchorLow = parent.PointAt(anchorMin_);
    const Vec2 span = parent.PointAt(anchorMax_) - anchorLow;
    const Vec2 ref = anchorLow + span * pivot_;
    const Vec2 size = span + sizeDelta_;
    const Engine::Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};

    if (ref != anchorRef_) {
        // Read before anchorRef_ changes, as it is measured from the old reference. Without
        // keepAnchored, the local position stays and the anchored one takes a new value.
        const Vec2 anchored = AnchoredPosition();
        anchorRef_ = ref;
        if (keepAnchored) SetAnchoredPosition(anchored);
    }
    const bool rectChanged = rect != rect_;
    // Must be stored before the loop below, since each child's ParentRect reads it.
    rect_ = rect;
    if (rectChanged || parentChanged) MarkForLayout();
    // An unchanged rectangle cannot alter the children's placement, so the descent stops here.
    if (!rectChanged) return;
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&GetChild(i))) child->Relayout(true, true);
}

void RectTransform::MarkForLayout() {
    // Setters may run before the node has a parent call behind it; OnParentChanged sets attached_
    // and marks the node then.
    if (!attached_ || layoutQueued_) return;
    Scene& scene = GetScene();
    if (scene.IsTemplate()) return;
    scene.System<UISystem>().MarkLayoutForRebuild(*this);
}

}  // namespace Orrery::Engine
