#pragma once
// Fits the playfield into the part of the screen the UI leaves. The menu and the HUD take bands of the
// root canvas (the object tagged "Root Canvas") along the safe area's edges: `portraitTop` and
// `portraitBottom` canvas units above and below the arena on a portrait screen, `landscapeLeft` and
// `landscapeRight` beside it on a landscape one; the insets outside the safe area are taken too. The
// arena stays centred, so the larger band of each pair counts on both sides.
//
// On a portrait screen every section's virtual camera gets at least the orthographic size at which the
// current level's rectangle, plus `margin` world units on each side, fits the width that is left, and
// at least the size at which the rectangle, plus `landscapeMargin` view units above and below, fits
// the height that is left; a screen with room to spare keeps the authored size. On a landscape screen
// the size is the smallest that shows the rectangle with both margins whole in what is left: the arena
// fills the height. Recomputed whenever the screen's shape, its insets or the canvas scale change, so a
// resized window relayouts at once. The authored sizes are remembered, and come back where they fit.

#include <vector>

#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Engine {
class Canvas;
class MeshRenderer;
}  // namespace Orrery::Engine

namespace Orrery::Source {

class MonoLevelController;

class MonoSectionFit : public Engine::CachedBehaviour, public Engine::ITickLate {
    ORRERY_TYPE(MonoSectionFit, Engine::CachedBehaviour)

    /// World units kept beside the level's rectangle (its walls).
    float margin = 1.4f;
    /// View units kept above and below the rectangle (the walls' height, the floor's edge).
    float landscapeMargin = 0.8f;
    /// Canvas units the UI takes above and below the arena in portrait, beside it in landscape.
    float portraitTop = 0.0f;
    float portraitBottom = 0.0f;
    float landscapeLeft = 0.0f;
    float landscapeRight = 0.0f;

    void TickLate(float dt) override;

  private:
    struct Authored {
        Engine::Handle<Engine::VirtualCamera> camera;
        float size = 0.0f;
    };
    /// The authored size of `camera`, remembered the first time it is seen.
    float AuthoredSize(Engine::VirtualCamera& camera);
    /// The part of the half screen the UI leaves between the centre and each edge, from 0 to 1: left,
    /// top, right, bottom.
    Engine::Vec4 FreeFractions(bool landscape, float canvasScale) const;
    /// How far the level reaches left of, above, right of and below the centre of `camera`'s view, in
    /// view units (0 for a side it does not reach): its rectangle grown by `margin`, and every mesh of
    /// the camera's section off the floor.
    Engine::Vec4 Reach(const Engine::VirtualCamera& camera, const MonoLevelController& level);
    /// Screen pixels per unit of the root canvas (1 without one).
    float CanvasScale();

    std::vector<Authored> authored_;
    std::vector<Engine::VirtualCamera*> cameras_;
    std::vector<Engine::MeshRenderer*> renderers_;
    Engine::Handle<Engine::Canvas> canvas_;
    Engine::ScreenState screen_{0, 0};
    float canvasScale_ = 0.0f;
    const void* level_ = nullptr;
};

}  // namespace Orrery::Source
