#include "game/ui/MonoArenaFadeIn.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/MonoLevelController.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoArenaFadeIn, "Orrery.Source.MonoArenaFadeIn") {
    type.Field("curtain", &MonoArenaFadeIn::curtain);
    type.Field("duration", &MonoArenaFadeIn::duration);
}

void MonoArenaFadeIn::Setup() {
    const Handle<MonoArenaFadeIn> self(this);
    MonoLevelController::OnSectionChosen() +=
        Delegate<void(MonoLevelController&)>::Bound(this, [self](MonoLevelController& level) {
            if (MonoArenaFadeIn* f = self.Get(); f && level.curSectionIndex == 0) f->Begin();
        });
    // The level the game launches on may have chosen its section before this was set up.
    if (const MonoLevelController* level = MonoLevelController::Current();
        level && level->curSectionIndex == 0)
        Begin();
}

void MonoArenaFadeIn::Begin() {
    Image* image = curtain.Get();
    if (!image) return;
    left_ = std::max(duration, 0.01f);
    // In the colour of the level's sky, so the arena seems to come out of it.
    Color c = image->GetColor();
    if (const Material* sky = GetScene().System<RenderSettings>().Skybox(); sky && sky->IsSky())
        c = sky->BottomColor();
    c.a = 1.0f;
    image->SetColor(c);
    image->Owner().SetActive(true);
}

void MonoArenaFadeIn::Tick(float dt) {
    if (left_ <= 0.0f) return;
    Image* image = curtain.Get();
    if (!image) return;
    left_ = std::max(0.0f, left_ - dt);
    const float t = left_ / std::max(duration, 0.01f);
    Color c = image->GetColor();
    c.a = t * t;  // eases out: quick at first, settling gently
    image->SetColor(c);
    if (left_ <= 0.0f) image->Owner().SetActive(false);
}

}  // namespace Orrery::Source
