/*
 * Places the finger glyph over the ghost by projecting the ghost's world pose to the screen on
 * each late tick. It keeps no timeline of its own: position, press and fade all come from
 * MonoHintGhost::Pose.
 */
#include "game/hint/MonoHintFinger.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/camera_input/MonoCamera.h"
#include "game/hint/MonoHintGhost.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoHintFinger, "Orrery.Source.MonoHintFinger") {
    type.Field("finger", &MonoHintFinger::finger);
    type.Field("opacity", &MonoHintFinger::opacity);
    type.Field("pressedScale", &MonoHintFinger::pressedScale);
}

void MonoHintFinger::TickLate(float /*dt*/) {
    CanvasGroup* group = finger.Get();
    if (!group) return;
    const MonoHintGhost* ghost = MonoHintGhost::DefaultOrNull();
    const MonoCamera* camera = MonoCamera::DefaultOrNull();
    // Without a camera there is no screen point, so the finger is hidden as if no hint played.
    const bool show = ghost && ghost->Playing() && camera && camera->cam.Get();
    SceneObject& object = group->Owner();
    if (object.ActiveSelf() != show) object.SetActive(show);
    if (!show) return;
    const HintPath::Pose pose = ghost->Pose();
    const Vec3 at = camera->cam->WorldToScreenPoint(pose.at);
    RectTransform& rect = RectTransform::Of(*group);
    // The glyph points up: it stands just below the point it touches (canvas units to pixels by scale).
    const Transform* parent = rect.Parent();
    // The floor keeps the scale above zero; without a parent it is 1.
    const float scale = std::max(1e-3f, parent ? parent->LossyScale().x : 1.0f);
    const float size = pose.pressed ? pressedScale : 1.0f;
    rect.SetLocalScale(Vec3(size, size, 1.0f));
    // Half the height in pixels: a glyph 100 units high at scale 0.5 sits 25 pixels lower.
    rect.SetPosition(Vec3(at.x, at.y - rect.SizeDelta().y * 0.5f * scale, 0.0f));
    group->SetAlpha(opacity * pose.alpha);
}

}  // namespace Orrery::Source
