/*
 * Maps state names to clips and starts them with the state's loop flag. Enabling and outside
 * callers both go through Play, which looks the name up and records the index of the state it
 * started. The content checks use the same lookup to report names that Play would reject.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(AnimatorState, "Orrery.Engine.AnimatorState") {
    type.Field("name", &AnimatorState::name);
    type.Field("clip", &AnimatorState::clip);
    type.Field("loop", &AnimatorState::loop);
}

ORRERY_DEFINE_TYPE(Animator, "Orrery.Engine.Animator") {
    type.Field("states", &Animator::states_);
    type.Field("defaultState", &Animator::defaultState_);
}

const AnimatorState* Animator::FindState(std::string_view name) const noexcept {
    for (const AnimatorState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Play(std::string_view stateName) {
    const AnimatorState* state = FindState(stateName);
    if (!state) {
        std::string known;
        for (const AnimatorState& s : states_)
            known += (known.empty() ? "\"" : ", \"") + s.name + "\"";
        throw EngineError(Describe() + ": no state \"" + std::string(stateName) +
                          "\" (states: " + (known.empty() ? std::string("none") : known) + ")");
    }
    // A state with no live clip stops the playback, so the previous state's clip does not run on.
    if (const AnimationClip* clip = state->clip.Get())
        StartClip(*clip, state->loop);
    else
        Stop();
    // Set last, so a throw from StartClip leaves the index as it was. FindState points into
    // states_, so the third state gives 2.
    current_ = static_cast<int>(state - states_.data());
}

const std::string& Animator::CurrentStateName() const noexcept {
    static const std::string none;
    // The range test also covers -1, the value before the first Play.
    return current_ >= 0 && current_ < static_cast<int>(states_.size()) ? states_[current_].name : none;
}

void Animator::AddState(std::string name, AnimationClip* clip, bool loop) {
    if (FindState(name)) throw EngineError(Describe() + ": a second state named \"" + name + "\"");
    AnimatorState state;
    state.name = std::move(name);
    state.clip.Reset(clip);
    state.loop = loop;
    states_.push_back(std::move(state));
}

void Animator::CheckContent(ContentCheck& check) const {
    if (!defaultState_.empty() && !FindState(defaultState_))
        check.FieldError("defaultState", "no state is named \"" + defaultState_ + "\"");
    // Each state is compared with earlier ones up to the first match, so three states named A give
    // two reports.
    for (std::size_t i = 0; i < states_.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (states_[i].name == states_[j].name) {
                check.FieldError("states", "two states are named \"" + states_[i].name + "\"");
                break;
            }
}

void Animator::CheckHasState(ContentCheck& check, std::string_view field, const Animator* animator,
                             std::string_view state) {
    if (animator && !animator->HasState(state))
        check.FieldError(field, "the animator has no state \"" + std::string(state) + "\"");
}

void Animator::OnEnable() {
    AnimatedBehaviour::OnEnable();
    // The first state is used only when no default is named; a default that matches no state makes
    // Play throw.
    if (!defaultState_.empty())
        Play(defaultState_);
    else if (!states_.empty())
        Play(states_.front().name);
}

}  // namespace Orrery::Engine
