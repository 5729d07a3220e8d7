#include "game/services/SaveGuard.h"

#include <string>
#include <unordered_set>

#include "engine/storage/SaveStore.h"
#include "game/services/SaveLog.h"

namespace Orrery::Source {

Engine::Event<bool>& SaveGuard::OnFailingChanged() noexcept {
    static Engine::Event<bool> _event;
    return _event;
}

bool SaveGuard::SaveAll(const Engine::DataSet& values) {
    return Attempt([&] {
        Engine::SaveWriter writer = Engine::SaveStore::Default().OpenWriter(ProcessorSaveLoad::filenameLocal);
        for (const auto& [tag, value] : values)
            writer.Write(tag, value);
        writer.Save();
    });
}

Engine::DataSet SaveGuard::LoadAll() {
    const Engine::DataSet empty{std::string(ProcessorSaveLoad::filenameLocal)};
    return Fallback(
        [&] {
            std::vector<Engine::SkippedEntry> skipped;
            return ProcessorSaveLoad::SaveFile().TryLoadTolerant(skipped).value_or(empty);
        },
        empty);
}

void SaveGuard::ReportFailure(const std::string& error) {
    if (_failing) return;
    _failing = true;
    SaveLog::Error(error + "; the game goes on and tries again at the next save");
    OnFailingChanged().Invoke(true);
}

namespace {

/// The read problems logged in this run; only so many are kept, and the rest are not logged.
std::unordered_set<std::string>& ReadProblemsLogged() {
    static std::unordered_set<std::string> _logged;
    return _logged;
}
constexpr std::size_t maxReadProblemsLogged = 32;

}  // namespace

void SaveGuard::Reset() noexcept {
    _failing = false;
    _off = false;
    ReadProblemsLogged().clear();
}

void SaveGuard::ReportReadFailure(const std::string& error) {
    std::unordered_set<std::string>& logged = ReadProblemsLogged();
    if (logged.size() > maxReadProblemsLogged || logged.contains(error)) return;
    logged.insert(error);
    if (logged.size() > maxReadProblemsLogged) {
        SaveLog::Error(
            "more saved values cannot be read; the game goes on with their defaults and says no more");
        return;
    }
    SaveLog::Error(error + "; the game goes on with the default (said once)");
}

void SaveGuard::TurnSavingOff(const std::string& reason) {
    if (_off) return;
    _off = true;
    SaveLog::Error(reason);
    if (_failing) return;
    _failing = true;
    OnFailingChanged().Invoke(true);
}

void SaveGuard::ReportSuccess() {
    if (!_failing) return;
    _failing = false;
    SaveLog::Info("saving works again");
    OnFailingChanged().Invoke(false);
}

}  // namespace Orrery::Source
