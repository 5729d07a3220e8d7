#pragma once
// The per-scene UI state: the enabled canvases and graphics, and the layout pass. Each frame after the
// late ticks (FramePhase::AfterLateUpdate, after animators and the camera rig) it makes root canvases
// follow the screen and then rebuilds the layout of the nodes whose rectangles changed: every
// ILayoutSelfController on such a node gets SetLayoutHorizontal and then SetLayoutVertical, parents
// before children. Nothing is allocated in a frame in which nothing changed.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TickList.h"
#include "engine/scene/SceneSystem.h"

namespace Orrery::Engine {

class Canvas;
class Component;
class Graphic;
class RectTransform;

class UISystem final : public SceneSystem {
  public:
    explicit UISystem(Scene& scene);

    /// After the other late systems, so that animated rectangles are laid out in the same frame.
    int Order() const noexcept override { return 1000; }
    void Run(FramePhase phase, float dt) override;
    void OnSceneTeardown() override;

    /// Root canvases take the screen's size and scale now.
    void RefreshCanvases();
    /// Queues `rect` for the next layout rebuild (the rect transforms queue themselves when their
    /// rectangles change; call this when a self-controller's inputs changed otherwise).
    void MarkLayoutForRebuild(RectTransform& rect);
    /// Runs the queued rebuilds now. Rebuilds that queue further rebuilds are run in the same call, for a
    /// few rounds at most (a fitter that keeps changing its own size is called again next frame).
    void RebuildLayout();
    /// Number of nodes waiting for a rebuild.
    std::size_t QueuedLayoutCount() const noexcept { return queued_.size(); }

    /// Registration of enabled canvases and graphics (their OnEnable and OnDisable call these).
    void AddCanvas(Canvas& canvas, TickSlot& slot) { canvases_.Add(&canvas, slot); }
    void RemoveCanvas(TickSlot& slot) noexcept { canvases_.Remove(slot); }
    void AddGraphic(Graphic& graphic, TickSlot& slot) { graphics_.Add(&graphic, slot); }
    void RemoveGraphic(TickSlot& slot) noexcept { graphics_.Remove(slot); }

    /// Calls f(Graphic&) for every enabled graphic, in order of enabling.
    template <class F>
    void ForEachGraphic(F&& f) {
        graphics_.ForEach(f);
    }
    template <class F>
    void ForEachCanvas(F&& f) {
        canvases_.ForEach(f);
    }
    std::size_t GraphicCount() const noexcept { return graphics_.Count(); }
    /// Replaces the contents of `out` with the enabled graphics that have a canvas, bottom first (what a
    /// renderer draws, in order). Allocates only when `out` must grow.
    void GraphicsInDrawOrder(std::vector<Graphic*>& out);

  private:
    struct Queued {
        Handle<RectTransform> rect;
        int depth = 0;
        std::uint64_t order = 0;
    };
    void Rebuild(RectTransform& rect);

    TickList<Canvas> canvases_;
    TickList<Graphic> graphics_;
    std::vector<Queued> queued_, processing_;
    std::vector<Handle<Component>> controllers_;
    std::uint64_t nextOrder_ = 0;
    bool rebuilding_ = false;
};

}  // namespace Orrery::Engine
