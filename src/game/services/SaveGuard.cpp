/*
 * Turns write results into a shared failing flag and raises the event only when that flag flips,
 * so repeated failures stay quiet.
 */
#include "game/services/SaveGuard.h"

namespace Orrery::Source {

Engine::Event<bool>& SaveGuard::OnFailingChanged() noexcept {
    static Engine::Event<bool> _event;
    return _event;
}

void SaveGuard::ReportFailure(const std::string& error) {
    if (_failing) return;
    _failing = true;
    Engine::Log::Error("save: " + error + "; the game goes on and tries again at the next save");
    OnFailingChanged().Invoke(true);
}

void SaveGuard::TurnSavingOff(const std::string& reason) {
    if (_off) return;
    _off = true;
    Engine::Log::Error("save: " + reason);
    // Listeners already know of the failure if a write failed earlier, so only the log line is
    // added.
    if (_failing) return;
    _failing = true;
    OnFailingChanged().Invoke(true);
}

void SaveGuard::ReportSuccess() {
    if (!_failing) return;
    _failing = false;
    Engine::Log::Info("save: saving works again");
    OnFailingChanged().Invoke(false);
}

}  // namespace Orrery::Source
