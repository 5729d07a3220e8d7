/*
 * Compares two graphics from the outside in, first by their sorting canvases and then by the nodes
 * themselves. The tree comparison works from parent links, depths and sibling indices with no
 * cached order, so it follows the hierarchy as it stands at the call. Compare dereferences
 * GetCanvas, so callers must pass graphics that have one.
 */
#include "engine/ui/DrawOrder.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/NodeQueries.h"

namespace Orrery::Engine {

namespace {
using NodeQueries::Depth;

int OverlayRank(const Canvas& c) noexcept {
    return c.RootRenderMode() == CanvasRenderMode::ScreenSpaceOverlay ? 1 : 0;
}
}  // namespace

int DrawOrder::CompareTreeOrder(const Transform& a, const Transform& b) noexcept {
    if (&a == &b) return 0;
    const Transform* x = &a;
    const Transform* y = &b;
    int dx = Depth(a);
    int dy = Depth(b);
    // An ancestor comes before its descendants.
    while (dx > dy) {
        x = x->Parent();
        --dx;
        if (x == y) return 1;
    }
    while (dy > dx) {
        y = y->Parent();
        --dy;
        if (y == x) return -1;
    }
    // At equal depth both climb in step until they are siblings; two roots share a null parent and
    // so compare by sibling index.
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    return x->SiblingIndex() - y->SiblingIndex();
}

int DrawOrder::Compare(const Graphic& a, const Graphic& b) noexcept {
    if (&a == &b) return 0;
    const Canvas& ca = a.GetCanvas()->SortingCanvas();
    const Canvas& cb = b.GetCanvas()->SortingCanvas();
    if (&ca != &cb) {
        if (const int rank = OverlayRank(ca) - OverlayRank(cb)) return rank;
        if (ca.SortingOrder() != cb.SortingOrder()) return ca.SortingOrder() < cb.SortingOrder() ? -1 : 1;
        return CompareTreeOrder(ca.GetTransform(), cb.GetTransform());
    }
    return CompareTreeOrder(a.GetTransform(), b.GetTransform());
}

}  // namespace Orrery::Engine
