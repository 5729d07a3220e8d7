#include "game/camera_input/MonoSectionFit.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/scene/Scene.h"
#include "game/core/MonoLevelController.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSectionFit, "Orrery.Source.MonoSectionFit") {
    type.Field("margin", &MonoSectionFit::margin);
}

float MonoSectionFit::AuthoredSize(VirtualCamera& camera) {
    for (const Authored& a : authored_)
        if (a.camera.Get() == &camera) return a.size;
    authored_.push_back({Handle<VirtualCamera>(&camera), camera.Lens().orthographicSize});
    return authored_.back().size;
}

void MonoSectionFit::TickLate(float /*dt*/) {
    const MonoLevelController* level = MonoLevelController::Current();
    const int w = Screen::Width(), h = Screen::Height();
    if (!level || w <= 0 || h <= 0 || (w == width_ && h == height_ && level == level_)) return;
    width_ = w;
    height_ = h;
    level_ = level;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float fit = (0.5f * level->size.x + margin) / aspect;
    cameras_.clear();
    level->Owner().GetComponentsInChildren(cameras_, true);
    for (VirtualCamera* camera : cameras_) {
        LensSettings lens = camera->Lens();
        const float size = std::max(AuthoredSize(*camera), fit);
        if (lens.orthographicSize != size) {
            lens.orthographicSize = size;
            camera->SetLens(lens);
        }
    }
}

}  // namespace Orrery::Source
