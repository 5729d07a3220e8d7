/*
 * Derives one uniform scale from the screen size and the sprite size and sets it on the target
 * node. This runs at set-up, on each enable and on each orientation event in between. The scale is
 * computed afresh from those sizes and never from the node's current scale, so repeated runs do
 * not add up.
 */
#include "game/ui/MonoScaleFullScreen.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "game/services/ProcessorOrientation.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoScaleFullScreen, "Orrery.Source.MonoScaleFullScreen") {
    type.Field("transformToScale", &MonoScaleFullScreen::transformToScale);
    type.Field("mainImage", &MonoScaleFullScreen::mainImage);
}

void MonoScaleFullScreen::HandleEnable() {
    CachedBehaviour::HandleEnable();
    ProcessorOrientation::OnOrientationChanged().Subscribe(
        Action::Member<&MonoScaleFullScreen::HandleOrientationChanged>(this));
    // Catches an orientation change that happened while this was disabled and unsubscribed.
    HandleOrientationChanged();
}

void MonoScaleFullScreen::HandleDisable() {
    ProcessorOrientation::OnOrientationChanged().Unsubscribe(
        Action::Member<&MonoScaleFullScreen::HandleOrientationChanged>(this));
    CachedBehaviour::HandleDisable();
}

void MonoScaleFullScreen::HandleOrientationChanged() {
    Transform* target = transformToScale.Get();
    if (!target) throw EngineError(ToString() + ": transformToScale is not set");
    const Image* image = mainImage.Get();
    if (!image) throw EngineError(ToString() + ": mainImage is not set");
    const Sprite* sprite = image->GetSprite();
    if (!sprite)
        throw EngineError(ToString() + ": the image on \"" + image->Owner().Name() + "\" has no sprite");
    const float screenHeight = static_cast<float>(Screen::Height());
    const float screenWidth = static_cast<float>(Screen::Width());
    const Vec2 size = sprite->Size();
    // Both sizes end up as divisors below. The negated form also rejects NaN, which a plain "<= 0"
    // test would let through.
    if (!(size.x > 0.0f && size.y > 0.0f))
        throw EngineError(ToString() + ": the sprite of \"" + image->Owner().Name() + "\" has no area");
    // The divisor is the height the sprite has when drawn at full screen width. A 1000 x 1000
    // sprite on a 1080 x 1920 screen would be 1080 high, so s = 1920 / 1080, about 1.78.
    const float s = screenHeight / ((screenWidth / size.x) * size.y);
    target->SetLocalScale(Vec3(s, s, 1.0f));
}

void MonoScaleFullScreen::CheckContent(ContentCheck& check) const {
    if (!transformToScale.Get()) check.FieldError("transformToScale", "the node to scale is not set");
    const Image* image = mainImage.Get();
    // Chained with else, so an unset image gives one error and its sprite is not asked for.
    if (!image)
        check.FieldError("mainImage", "the image to fit is not set");
    else if (!image->GetSprite())
        check.FieldError("mainImage", "the image has no sprite to take the proportions from");
}

}  // namespace Orrery::Source
