#pragma once
// A minimal state-machine kit keyed by small integers: a per-state record with an entry guard and
// entry/exit actions, and the transition rule each owner applies in its current-state setter.
// `StateDefault<>` is the record the game uses; `StateDefault<T>` passes a T to its actions.

#include <cstdint>
#include <unordered_map>

#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Errors.h"

namespace Orrery::Source {

template <class T = void>
class StateDefault {
  public:
    using TransitionCondition = Engine::Delegate<bool(std::int32_t from)>;
    using Action = Engine::Delegate<void(T)>;

    TransitionCondition Condition = TransitionCondition::Function(&AlwaysTrue);
    Action Handle = Action::Function(&Nothing);
    Action OnStart = Action::Function(&Nothing);
    Action OnEnd = Action::Function(&Nothing);

  private:
    static bool AlwaysTrue(std::int32_t) { return true; }
    static void Nothing(T) {}
};

template <>
class StateDefault<void> {
  public:
    using TransitionCondition = Engine::Delegate<bool(std::int32_t from)>;

    /// Entry guard, asked with the state being left; true lets the owner enter.
    TransitionCondition Condition = TransitionCondition::Function(&AlwaysTrue);
    /// Spare per-state hook; no transition rule runs it.
    Engine::Action Handle = Engine::Action::Function(&Nothing);
    /// Runs on entering the state.
    Engine::Action OnStart = Engine::Action::Function(&Nothing);
    /// Runs on leaving the state, with the state being entered.
    Engine::Delegate<void(std::int32_t stateTo)> OnEnd =
        Engine::Delegate<void(std::int32_t)>::Function(&NothingTo);

  private:
    static bool AlwaysTrue(std::int32_t) { return true; }
    static void Nothing() {}
    static void NothingTo(std::int32_t) {}
};

/// An owner's map from state id to record.
using StatesMap = std::unordered_map<std::int32_t, StateDefault<>>;

/// The transition rule for an owner whose state in force is `cur` and whose request is `to`. Runs the
/// guard, then the exit action of `cur`, then the entry action of `to`, and returns true when the owner
/// must now make `to` its state in force; returns false, running nothing, for a request equal to `cur`,
/// one without a record, or one its guard refuses. Without a record for `cur` the exit action is
/// skipped when `leavingRecordOptional`, and is an error otherwise.
inline bool ApplyTransition(StatesMap& map, std::int32_t cur, std::int32_t to,
                            bool leavingRecordOptional = false) {
    if (to == cur) return false;
    auto next = map.find(to);
    if (next == map.end()) return false;
    if (!next->second.Condition(cur)) return false;
    if (auto leaving = map.find(cur); leaving != map.end()) {
        leaving->second.OnEnd(to);
    } else if (!leavingRecordOptional) {
        throw Engine::KeyNotFoundError("no state record for the state being left: " + std::to_string(cur));
    }
    next->second.OnStart();
    return true;
}

}  // namespace Orrery::Source
