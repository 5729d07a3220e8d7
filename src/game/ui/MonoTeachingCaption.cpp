/*
 * Follows the shown teaching cue once a frame, late in the tick. It first decides whether the view
 * shows at all, then projects the cue's pointer to the screen and places the finger and the
 * caption box around that point. The text is handled apart from the placement: it is rewritten
 * only for a new cue or language, while the positions are set every frame.
 */
#include "game/ui/MonoTeachingCaption.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/camera_input/MonoCamera.h"
#include "game/camera_input/MonoTeachingCue.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {
// Canvas units kept between the caption and the screen's sides.
constexpr float Margin = 24.0f;
}  // namespace

ORRERY_DEFINE_TYPE(MonoTeachingCaption, "Orrery.Source.MonoTeachingCaption") {
    type.Field("view", &MonoTeachingCaption::view);
    type.Field("finger", &MonoTeachingCaption::finger);
    type.Field("caption", &MonoTeachingCaption::caption);
    type.Field("label", &MonoTeachingCaption::label);
}

void MonoTeachingCaption::TickLate(float /*dt*/) {
    const MonoTeachingCue* cue = MonoTeachingCue::Shown();
    SceneObject* root = view.Get();
    const MonoCamera* camera = MonoCamera::DefaultOrNull();
    const bool show = cue && root && camera && camera->cam.Get();
    if (root && root->ActiveSelf() != show) root->SetActive(show);
    if (!show) {
        // Forgetting the cue makes the text be written again the next time one is shown, even if
        // it is the same cue.
        shownCue_ = nullptr;
        return;
    }
    const Vec3 at = camera->cam->WorldToScreenPoint(cue->PointerPosition());
    const Vec2 point(at.x, at.y);
    // Offsets in the canvas's units, turned into screen pixels by its scale.
    const float scale = std::max(1e-3f, root->GetTransform().LossyScale().x);
    if (CanvasGroup* group = finger.Get()) {
        RectTransform& rect = RectTransform::Of(*group);
        // The rect is placed half its height below the point, which puts the top edge of a rect
        // with a centred pivot right on it.
        const float half = rect.SizeDelta().y * 0.5f * scale;
        rect.SetPosition(Vec3(point.x, point.y - half, 0.0f));
        group->SetAlpha(cue->PointerAlpha());
    }
    if (SceneObject* box = caption.Get()) {
        RectTransform& rect = RectTransform::Of(box->GetTransform());
        const Vec2 size = rect.SizeDelta() * scale;
        const float fingerHeight = finger.Get() ? RectTransform::Of(*finger).SizeDelta().y * scale : 0.0f;
        const float height = static_cast<float>(Screen::Height());
        const Rect safe = Screen::SafeArea();
        const bool low = point.y < height * 0.3f;
        // On a 1000 pixel high screen the limit is 300. With a finger 80 high and a box 100 high,
        // a point at 200 puts the box at 200 + 50 + 20 = 270, its lower edge 20 above the point; a
        // point at 600 puts it at 600 - 80 - 50 = 470, its top edge where the finger ends.
        const float y =
            low ? point.y + size.y * 0.5f + 0.25f * fingerHeight : point.y - fingerHeight - size.y * 0.5f;
        const float side = size.x * 0.5f + Margin * scale;
        // A box too wide for the safe area would make the upper bound smaller than the lower one,
        // which std::clamp does not allow. The max makes both equal, so such a box keeps its left
        // margin and runs over on the right.
        const float x =
            std::clamp(point.x, safe.x + side, std::max(safe.x + side, safe.x + safe.width - side));
        rect.SetPosition(Vec3(x, y, 0.0f));
    }
    const std::string& language = LocalizationManager::Language();
    RichTextLabel* text = label.Get();
    if (text && (cue != shownCue_ || language != shownLanguage_)) {
        shownCue_ = cue;
        shownLanguage_ = language;
        text->SetText(LocalizationManager::Localize(cue->captionKey));
    }
}

}  // namespace Orrery::Source
