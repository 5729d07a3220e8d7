#pragma once
// A canvas: the root of a UI tree, or a nested canvas that draws its subtree with its own sorting.
//
// A root canvas (no enabled canvas above it) in a screen-space mode follows the screen's safe area (the
// whole screen on a device without insets): its rectangle is the safe area's size divided by the scale
// factor, which comes from a CanvasScaler on the same object (1 without one), so everything laid out in
// it stays clear of a notch or a home indicator. An overlay canvas has world units equal to screen
// pixels: its rectangle spans the safe area, the screen being (0, 0) to (width, height). A camera canvas
// is placed `planeDistance` in front of its world camera, facing it and scaled so that a pixel of the
// screen is a pixel of the canvas, over the safe area of the camera's view. A world-space canvas keeps
// its authored transform and size. An image that should reach the screen's edges anyway (a backdrop, a
// band along an edge) says so with Image.bleed.
//
// Draw order: canvases that sort on their own (roots, and nested canvases with override sorting) are
// drawn by sorting order, screen-space overlay canvases above all others; within one, nodes draw in
// tree order, later siblings on top. A nested canvas without override sorting draws in its parent's
// order.

#include "engine/core/ChangeStamp.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/TickList.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode {
    /// Drawn over everything in screen pixels; no camera involved.
    ScreenSpaceOverlay = 0,
    /// Placed in front of a camera (without one it behaves as an overlay).
    ScreenSpaceCamera = 1,
    /// An ordinary object in the world.
    WorldSpace = 2,
};

class Canvas : public Behaviour {
    ORRERY_TYPE(Canvas, Behaviour)

    Canvas() = default;

    CanvasRenderMode RenderMode() const noexcept { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode);
    /// The camera a screen-space camera canvas is placed in front of, and the camera pointer positions of
    /// a world-space canvas are seen through; nullptr when none is set or it is gone.
    Camera* WorldCamera() const noexcept;
    void SetWorldCamera(Camera* camera);
    /// The camera that turns screen points into this tree's space: nullptr for an overlay tree (and a
    /// camera tree without a camera), the world camera (or the main camera) for a world-space tree.
    Camera* EventCamera() const noexcept;
    /// Distance of a screen-space camera canvas in front of its camera, in world units.
    float PlaneDistance() const noexcept { return planeDistance_; }
    void SetPlaneDistance(float distance) noexcept { ChangeStamp::Assign(planeDistance_, distance); }
    bool OverrideSorting() const noexcept { return overrideSorting_; }
    void SetOverrideSorting(bool value) noexcept { ChangeStamp::Assign(overrideSorting_, value); }
    /// The authored sorting order (see EffectiveSortingOrder for what counts when drawing).
    int SortingOrder() const noexcept { return sortingOrder_; }
    void SetSortingOrder(int order) noexcept { ChangeStamp::Assign(sortingOrder_, order); }

    /// No enabled canvas above this one.
    bool IsRootCanvas() const noexcept { return ParentCanvas() == nullptr; }
    /// The nearest enabled canvas above this one, or nullptr.
    Canvas* ParentCanvas() const noexcept;
    /// The topmost enabled canvas of this one's tree (itself for a root).
    Canvas& RootCanvas() noexcept;
    const Canvas& RootCanvas() const noexcept;
    /// The canvas whose sorting order this one draws in: itself when it is a root or overrides sorting.
    const Canvas& SortingCanvas() const noexcept;
    int EffectiveSortingOrder() const noexcept { return SortingCanvas().sortingOrder_; }
    /// The render mode of the root canvas, which decides how this tree is placed and hit.
    CanvasRenderMode RootRenderMode() const noexcept { return RootCanvas().renderMode_; }

    /// Screen pixels per canvas unit of the root canvas.
    float ScaleFactor() const noexcept { return RootCanvas().scaleFactor_; }
    /// The canvas's node (a canvas needs a rect transform; fails otherwise).
    RectTransform& GetRectTransform() const;

    /// Root screen-space canvases take the screen's size and scale (the UI system calls it every frame,
    /// and the canvas on enable). Changes nothing when nothing changed.
    void RefreshRoot();

    /// The enabled canvas on `node` or its nearest ancestor that has one, or nullptr.
    static Canvas* Of(const Transform& node) noexcept;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void PlaceInFront(const Camera& camera, Vec2 screen, const Rect& safe);
    static void Place(RectTransform& rect, Vec3 position, Quat rotation, float worldScale);

    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    bool overrideSorting_ = false;
    int sortingOrder_ = 0;

    float scaleFactor_ = 1.0f;
    TickSlot slot_;
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::CanvasRenderMode, {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1},
                  {"WorldSpace", 2})
