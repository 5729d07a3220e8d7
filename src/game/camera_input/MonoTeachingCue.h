#pragma once
// A short lesson at an obstacle, shown in play the first time a level with it is played: the HUD
// (MonoTeachingCaption) puts a finger on `target` with a caption beside it, sliding the finger on to
// `dragTo` as a drag gesture when there is one. The lesson is learnt once the player has seen the thing
// work: `until` "drag" (the target's force field dragged somewhere else), "ball" (a ball within `reach`
// of the target: caught by it), or "section" (the level moved on to its next section). Then the cue goes
// and the preferences store keeps `saveKey` true, so no later launch shows it again. Only the cue of the
// active section shows, one at a time (the first one to tick).
//
//   {"type": "MonoTeachingCue", "saveKey": "TaughtTrampoline", "captionKey": "teach_trampoline",
//    "target": "../Trampoline", "until": "ball", "reach": 1.5}

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/scene/Transform.h"
#include "game/camera_input/FieldDragWatch.h"

namespace Orrery::Source {

class ActorBall;

class MonoTeachingCue : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoTeachingCue, Engine::CachedBehaviour)

    /// Preference remembered once the lesson is learnt.
    std::string saveKey;
    /// The caption's localization key.
    std::string captionKey;
    /// Where the finger points.
    Engine::Handle<Engine::Transform> target;
    /// Optional: the finger slides from the target to here again and again (a drag gesture).
    Engine::Handle<Engine::Transform> dragTo;
    /// "drag", "ball" or "section".
    std::string until = "ball";
    /// World units from the target within which a ball counts as caught by it ("ball").
    float reach = 1.5f;
    /// Seconds of one slide of the drag gesture.
    float period = 1.6f;

    /// The cue the HUD shows now, or nullptr.
    static MonoTeachingCue* Shown() noexcept { return _shown.Get(); }
    /// True once the lesson was learnt (in this launch or an earlier one).
    bool Learnt() const;
    /// The world point the finger touches now, and how opaque it is (the gesture fades in and out).
    Engine::Vec3 PointerPosition() const;
    float PointerAlpha() const;

    void Tick(float dt) override;

  protected:
    void Setup() override;
    void HandleDisable() override;

  private:
    bool ShouldShow() const;
    bool SeenWorking();
    /// The slide's phase in [0, 1).
    float Phase() const noexcept { return period > 0.0f ? phase_ / period : 0.0f; }

    FieldDragWatch drags_;
    std::vector<ActorBall*> balls_;
    float phase_ = 0.0f;
    static inline Engine::Handle<MonoTeachingCue> _shown;
};

}  // namespace Orrery::Source
