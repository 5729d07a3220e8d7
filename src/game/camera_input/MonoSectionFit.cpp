/*
 * Recomputes the orthographic size of the cameras under the current level when the screen's pixel
 * size or the level differs from the last pass. TickLate remembers that state, collects the
 * cameras and sizes each one: by WholeFit when the screen is wider than tall, otherwise by the
 * larger of its authored size and the width fit.
 */
#include "game/camera_input/MonoSectionFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/scene/Scene.h"
#include "game/core/MonoLevelController.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSectionFit, "Orrery.Source.MonoSectionFit") {
    type.Field("margin", &MonoSectionFit::margin);
    type.Field("landscapeMargin", &MonoSectionFit::landscapeMargin);
}

float MonoSectionFit::AuthoredSize(VirtualCamera& camera) {
    for (const Authored& a : authored_)
        if (a.camera.Get() == &camera) return a.size;
    // The lens still holds its authored size here because TickLate asks before it calls SetLens,
    // on landscape screens too.
    authored_.push_back({Handle<VirtualCamera>(&camera), camera.Lens().orthographicSize});
    return authored_.back().size;
}

float MonoSectionFit::WholeFit(const VirtualCamera& camera, const MonoLevelController& level,
                               float aspect) const {
    // The rectangle lies in the floor plane of the section, the camera's parent.
    const Transform& view = camera.GetTransform();
    const Transform* section = view.Parent();
    const Vec3 eye = view.Position(), up = view.Up(), right = view.Right();
    const Vec2 half = level.size * 0.5f + Vec2(margin);
    float high = 0.0f, wide = 0.0f;
    // Bit 0 of i picks the sign of x and bit 1 that of z, so 0 to 3 visit the four corners.
    for (int i = 0; i < 4; ++i) {
        const Vec3 local(level.offset.x + (i & 1 ? half.x : -half.x), 0.0f,
                         level.offset.y + (i & 2 ? half.y : -half.y));
        const Vec3 d = (section ? section->TransformPoint(local) : local) - eye;
        high = std::max(high, std::abs(glm::dot(d, up)));
        wide = std::max(wide, std::abs(glm::dot(d, right)));
    }
    // Orthographic size is half the view's height, so the half width is divided by the aspect.
    // With high 5, wide 8 and aspect 2, the result is max(5.8, 4) = 5.8.
    return std::max(high + landscapeMargin, wide / aspect);
}

void MonoSectionFit::TickLate(float /*dt*/) {
    const MonoLevelController* level = MonoLevelController::Current();
    const int w = Screen::Width(), h = Screen::Height();
    if (!level || w <= 0 || h <= 0 || (w == width_ && h == height_ && level == level_)) return;
    width_ = w;
    height_ = h;
    level_ = level;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // A level 10 wide with margin 1.4 on a screen of aspect 0.5 needs (5 + 1.4) / 0.5 = 12.8.
    const float fit = (0.5f * level->size.x + margin) / aspect;
    cameras_.clear();
    level->Owner().GetComponentsInChildren(cameras_, true);
    for (VirtualCamera* camera : cameras_) {
        LensSettings lens = camera->Lens();
        const float authored = AuthoredSize(*camera);
        const float size = aspect > 1.0f ? WholeFit(*camera, *level, aspect) : std::max(authored, fit);
        if (lens.orthographicSize != size) {
            lens.orthographicSize = size;
            camera->SetLens(lens);
        }
    }
}

}  // namespace Orrery::Source
