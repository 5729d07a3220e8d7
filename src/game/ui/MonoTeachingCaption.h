#pragma once
// The HUD's side of a teaching cue (MonoTeachingCue): while a cue is shown, `view` is on, the finger's
// tip sits on the cue's pointer (the finger glyph points up, so it stands just below that point) and
// fades with it, and the caption shows the cue's localized text under the finger, or above the pointer
// when the pointer is low on the screen, kept inside the width of the screen's safe area.
//
//   {"type": "MonoTeachingCaption", "view": "./Cue", "finger": "./Cue/Finger#CanvasGroup",
//    "caption": "./Cue/Caption", "label": "./Cue/Caption/Text#RichTextLabel"}

#include <string>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoTeachingCue;

class MonoTeachingCaption : public Engine::CachedBehaviour, public Engine::ITickLate {
    ORRERY_TYPE(MonoTeachingCaption, Engine::CachedBehaviour)

    Engine::Handle<Engine::SceneObject> view;
    Engine::Handle<Engine::CanvasGroup> finger;
    Engine::Handle<Engine::SceneObject> caption;
    Engine::Handle<Engine::RichTextLabel> label;

    void TickLate(float dt) override;

  private:
    const void* shownCue_ = nullptr;
    std::string shownLanguage_;
};

}  // namespace Orrery::Source
