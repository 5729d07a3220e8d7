/*
 * Sizes the orthographic cameras under the current level so that each camera's section fits
 * between the UI bands and the insets. TickLate first compares the screen, canvas scale and level
 * with those of its last pass and stops when they all match. Otherwise FreeFractions gives the
 * usable share of each half screen, Reach gives the extent of the content on the same four sides,
 * and dividing one by the other yields the lens size. Both use the order left, top, right, bottom,
 * which must stay the same in the two.
 */
#include "game/camera_input/MonoSectionFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/core/MonoLevelController.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSectionFit, "Orrery.Source.MonoSectionFit") {
    type.Field("margin", &MonoSectionFit::margin);
    type.Field("landscapeMargin", &MonoSectionFit::landscapeMargin);
    type.Field("portraitTop", &MonoSectionFit::portraitTop);
    type.Field("portraitBottom", &MonoSectionFit::portraitBottom);
    type.Field("landscapeLeft", &MonoSectionFit::landscapeLeft);
    type.Field("landscapeRight", &MonoSectionFit::landscapeRight);
}

// The first call for a camera records its lens size at that moment; later calls return that number
// however often TickLate has changed the lens since.
float MonoSectionFit::AuthoredSize(VirtualCamera& camera) {
    for (const Authored& a : authored_)
        if (a.camera.Get() == &camera) return a.size;
    authored_.push_back({Handle<VirtualCamera>(&camera), camera.Lens().orthographicSize});
    return authored_.back().size;
}

float MonoSectionFit::CanvasScale() {
    // An empty handle is looked up again on the next call, so a canvas that appears later is still
    // picked up.
    if (!canvas_) {
        const SceneObject* root = GetScene().FindWithTag("Root Canvas");
        canvas_.Reset(root ? root->GetComponent<Canvas>() : nullptr);
    }
    const Canvas* canvas = canvas_.Get();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

Vec4 MonoSectionFit::FreeFractions(bool landscape, float canvasScale) const {
    const ScreenState& s = Screen::State();
    const Vec4 screen(static_cast<float>(s.width), static_cast<float>(s.height), static_cast<float>(s.width),
                      static_cast<float>(s.height));
    Vec4 taken(static_cast<float>(s.insets.left), static_cast<float>(s.insets.top),
               static_cast<float>(s.insets.right), static_cast<float>(s.insets.bottom));
    // Insets are already in pixels, while the bands are in canvas units and need the scale first.
    // A band is measured against half the screen, hence the factor 2 below: 100 of 1000 pixels
    // taken on the left leaves 1 - 200 / 1000 = 0.8.
    taken += canvasScale * (landscape ? Vec4(landscapeLeft, 0.0f, landscapeRight, 0.0f)
                                      : Vec4(0.0f, portraitTop, 0.0f, portraitBottom));
    // Never less than a fifth of the half screen, whatever the bands ask for.
    return glm::max(Vec4(0.2f), Vec4(1.0f) - 2.0f * taken / screen);
}

Vec4 MonoSectionFit::Reach(const VirtualCamera& camera, const MonoLevelController& level) {
    const Transform& view = camera.GetTransform();
    const Transform* section = view.Parent();
    const Vec3 eye = view.Position(), up = view.Up(), right = view.Right();
    Vec4 reach(0.0f);
    const auto add = [&](Vec3 world) {
        const Vec3 d = world - eye;
        const float x = glm::dot(d, right), y = glm::dot(d, up);
        // Starting from zero and keeping the maximum means a side that no point reaches stays 0
        // instead of going negative.
        reach = glm::max(reach, Vec4(-x, y, x, -y));
    };
    // The rectangle, grown by the margin, in the floor plane of the section (the camera's parent)...
    const Vec2 half = level.size * 0.5f + Vec2(margin);
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of the index picks the x side and bit 1 the other, giving the four corners. The
        // level's y offset runs along the section's local z.
        const Vec3 local(level.offset.x + (i & 1 ? half.x : -half.x), 0.0f,
                         level.offset.y + (i & 2 ? half.y : -half.y));
        add(section ? section->TransformPoint(local) : local);
    }
    // ...and whatever stands in the section, the floor aside (the UI may lie over the floor).
    if (!section) return reach;
    renderers_.clear();
    section->Owner().GetComponentsInChildren(renderers_, true);
    const int floor = LayerTable::NameToLayer("Floor");
    for (const MeshRenderer* r : renderers_) {
        if (r->Owner().Layer() == floor) continue;
        const Bounds b = r->WorldBounds();
        // The box is aligned to the world axes but the view may be tilted, so any of its eight
        // corners can be the outermost one.
        for (int i = 0; i < 8; ++i)
            add(Vec3(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z));
    }
    return reach;
}

void MonoSectionFit::TickLate(float /*dt*/) {
    const MonoLevelController* level = MonoLevelController::Current();
    const ScreenState& screen = Screen::State();
    const int w = screen.width, h = screen.height;
    const float scale = CanvasScale();
    // The remembered width and height start at 0, so the first tick with a level and a real screen
    // passes this test.
    if (!level || w <= 0 || h <= 0 ||
        (w == screen_.width && h == screen_.height && screen.insets == screen_.insets &&
         scale == canvasScale_ && level == level_))
        return;
    screen_ = screen;
    canvasScale_ = scale;
    level_ = level;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const bool landscape = aspect > 1.0f;
    const Vec4 free = FreeFractions(landscape, scale);
    cameras_.clear();
    level->Owner().GetComponentsInChildren(cameras_, true);
    for (VirtualCamera* camera : cameras_) {
        LensSettings lens = camera->Lens();
        const Vec4 reach = Reach(*camera, *level);
        // The size is half the view's height, so half its width is size times aspect. With a reach
        // of 5, a free share of 0.8 and an aspect of 0.5, the size is 5 / 0.8 / 0.5 = 12.5.
        const float across = std::max(reach.x / free.x, reach.z / free.z) / aspect;
        // The extra margin counts in landscape only; a square screen is handled as portrait.
        const float ends = landscape ? landscapeMargin : 0.0f;
        const float along = std::max((reach.y + ends) / free.y, (reach.w + ends) / free.w);
        const float size =
            landscape ? std::max(across, along) : std::max({AuthoredSize(*camera), across, along});
        if (lens.orthographicSize != size) {
            lens.orthographicSize = size;
            camera->SetLens(lens);
        }
    }
}

}  // namespace Orrery::Source
