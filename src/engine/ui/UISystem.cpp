/*
 * Turns layout requests into controller calls, in rounds. MarkLayoutForRebuild appends a node to
 * queued_; RebuildLayout swaps that list with processing_, sorts it by depth and lets Rebuild call
 * the layout controllers on each live node. Requests made during a round land in queued_, now a
 * separate list, and wait for the next round. Canvases are refreshed first, so layout runs against
 * up-to-date roots.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutSelfController.h"
#include "engine/ui/NodeQueries.h"
#include "engine/ui/RectTransform.h"

namespace Orrery::Engine {

namespace {
constexpr int MaxRebuildRounds = 4;
using NodeQueries::Depth;
using NodeQueries::IsLive;
}  // namespace

UISystem::UISystem(Scene& scene) : SceneSystem(scene) {
    queued_.reserve(64);
    processing_.reserve(64);
    controllers_.reserve(8);
}

void UISystem::Run(FramePhase phase, float /*dt*/) {
    if (phase != FramePhase::AfterLateUpdate) return;
    RefreshCanvases();
    RebuildLayout();
}

void UISystem::OnSceneTeardown() {
    queued_.clear();
    processing_.clear();
}

void UISystem::RefreshCanvases() {
    canvases_.ForEach([](Canvas& c) { c.RefreshRoot(); });
}

void UISystem::GraphicsInDrawOrder(std::vector<Graphic*>& out) {
    out.clear();
    graphics_.ForEach([&out](Graphic& g) {
        if (g.GetCanvas()) out.push_back(&g);
    });
    std::sort(out.begin(), out.end(),
              [](const Graphic* a, const Graphic* b) { return DrawOrder::Compare(*a, *b) < 0; });
}

void UISystem::MarkLayoutForRebuild(RectTransform& rect) {
    if (rect.layoutQueued_) return;
    rect.layoutQueued_ = true;
    queued_.push_back(Queued{Handle<RectTransform>(rect), 0, nextOrder_++});
}

void UISystem::RebuildLayout() {
    if (rebuilding_) return;  // a controller asked for a rebuild: its request is already queued
    rebuilding_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{rebuilding_};
    for (int round = 0; round < MaxRebuildRounds && !queued_.empty(); ++round) {
        processing_.swap(queued_);
        for (Queued& q : processing_)
            if (RectTransform* r = q.rect.Get()) {
                // Cleared before any controller runs, so a change made during this round can queue
                // the node again; a flag left set would make MarkLayoutForRebuild ignore it.
                r->layoutQueued_ = false;
                // Measured now rather than when queued, since the node may have been reparented in
                // between.
                q.depth = Depth(*r);
            }
        // std::sort is not stable, so the request number breaks ties: depths 2, 1, 2 with orders
        // 0, 1, 2 run as orders 1, 0, 2.
        std::sort(processing_.begin(), processing_.end(), [](const Queued& a, const Queued& b) {
            return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
        });
        // Empties the list even when a controller throws, so the next swap hands queued_ an empty
        // vector.
        struct Clear {
            std::vector<Queued>& v;
            ~Clear() { v.clear(); }
        } clear{processing_};
        for (const Queued& q : processing_)
            if (RectTransform* r = q.rect.Get();
                r && r->Owner().ActiveInHierarchy() && !r->Owner().DestroyPending())
                Rebuild(*r);
    }
}

void UISystem::Rebuild(RectTransform& rect) {
    const SceneObject& owner = rect.Owner();
    // One scratch list serves every node; the rebuilding_ guard keeps a nested RebuildLayout from
    // refilling it mid-loop.
    controllers_.clear();
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        Component& c = owner.ComponentAt(i);
        if (!c.DestroyPending() && dynamic_cast<ILayoutSelfController*>(&c)) controllers_.emplace_back(&c);
    }
    // A controller may disable or destroy another one: look each up again before calling it.
    for (const Handle<Component>& h : controllers_)
        if (Component* c = h.Get(); c && IsLive(*c)) {
            auto* controller = dynamic_cast<ILayoutSelfController*>(c);
            controller->SetLayoutHorizontal();
            if (h.Alive() && IsLive(*c)) controller->SetLayoutVertical();
        }
}

}  // namespace Orrery::Engine
