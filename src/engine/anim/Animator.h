#pragma once
// Plays named states on its object's subtree; each state is a clip, looping or not. Enabling the animator
// plays its default state (the first state when none is named); Play switches to a state and restarts it.
//   {"type": "Animator", "defaultState": "Panel Out", "states": [
//       {"name": "Panel In", "clip": "anim/panel_in.json"},
//       {"name": "Panel Out", "clip": "anim/panel_out.json"},
//       {"name": "Idle", "clip": "anim/panel_idle.json", "loop": true}]}
// A state without a clip plays nothing. The clip's own loop flag is not used: the state's is.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatedBehaviour.h"
#include "engine/anim/AnimationClip.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace Orrery::Engine {

/// One state of an Animator.
struct AnimatorState {
    ORRERY_RECORD(AnimatorState)

    std::string name;
    Handle<AnimationClip> clip;
    bool loop = false;
};

class Animator : public AnimatedBehaviour, public IContentCheck {
    ORRERY_TYPE(Animator, AnimatedBehaviour)

    /// Switches to the state named `stateName` and starts it from its beginning, also when it is the
    /// current state. Throws EngineError naming this animator's object and the state when there is no
    /// such state (the current state then goes on), or when the state's clip cannot bind.
    void Play(std::string_view stateName);

    /// The state played last; "" before any.
    const std::string& CurrentStateName() const noexcept;
    bool HasState(std::string_view name) const noexcept { return FindState(name) != nullptr; }

    const std::vector<AnimatorState>& States() const noexcept { return states_; }
    /// Adds a state; a name already used is an EngineError.
    void AddState(std::string name, AnimationClip* clip, bool loop);
    /// The state played on enable; "" for the first state.
    const std::string& DefaultState() const noexcept { return defaultState_; }
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    /// Before play: the default state names a state, and no two states share a name.
    void CheckContent(ContentCheck& check) const override;
    /// For components that play a fixed state: reports at `field` when `animator` is set and has no
    /// state `state`.
    static void CheckHasState(ContentCheck& check, std::string_view field, const Animator* animator,
                              std::string_view state);

  protected:
    void OnEnable() override;

  private:
    const AnimatorState* FindState(std::string_view name) const noexcept;

    std::vector<AnimatorState> states_;
    std::string defaultState_;
    int current_ = -1;
};

}  // namespace Orrery::Engine
