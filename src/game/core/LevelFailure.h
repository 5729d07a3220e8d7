#pragma once
// Ends a run as lost, for the rules that can lose a level (MonoBallBudget): the balls in play shrink
// away, the run stops and the UI goes to its Failed state, whose panel shows the reason (a localization
// key, formatted with one number) and restarts the level. The reason stays until the next failure.

#include <string>
#include <string_view>

namespace Orrery::Source {

class LevelFailure {
  public:
    LevelFailure() = delete;

    /// Fails the run under way; does nothing when no run is under way (the level was won, say).
    static void Fail(std::string_view reasonKey, int value);
    /// The last failure's reason: its localization key ("" before any) and its number.
    static const std::string& ReasonKey() noexcept;
    static int ReasonValue() noexcept;
    /// Counts the failures, so that a display knows when to refresh.
    static int FailureCount() noexcept;
};

}  // namespace Orrery::Source
