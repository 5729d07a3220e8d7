/*
 * Turns a StorageError from a read or write into a default value or a false result. Three
 * independent flags (failed writes, saving off, failing storage behind the folder) make up
 * Failing, and the reports alter them through Change, which logs the line and tells listeners.
 * Attempt reports each write's outcome into the first flag, while read problems touch no flag and
 * are only logged, with a bounded set of messages already seen.
 */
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

void SaveGuard::Change(bool& source, bool failing, const std::string& line) {
    if (source == failing) return;
    // Taken before the flag changes, so that the event fires only when the combined state flips:
    // with writes failing and saving off, turning saving on logs its line but raises nothing, as
    // Failing stays true.
    const bool before = Failing();
    source = failing;
    if (failing)
        SaveLog::Error(line);
    else
        SaveLog::Info(line);
    if (Failing() != before) OnFailingChanged().Invoke(Failing());
}

void SaveGuard::ReportFailure(const std::string& error) {
    if (!_writeFailing)
        Change(_writeFailing, true, error + "; the game goes on and tries again at the next save");
}

void SaveGuard::ReportSuccess() {
    if (_writeFailing) Change(_writeFailing, false, "saving works again");
}

void SaveGuard::TurnSavingOff(const std::string& reason) {
    // The store refuses writes before listeners hear of the change, so a handler that saves at
    // once already finds saving off.
    if (Engine::SaveStore::HasDefault()) Engine::SaveStore::Default().RefuseWrites(reason);
    Change(_off, true, reason);
}

void SaveGuard::TurnSavingOn() {
    if (Engine::SaveStore::HasDefault()) Engine::SaveStore::Default().AcceptWrites();
    Change(_off, false, "saving is on");
}

void SaveGuard::ReportStorageFailure(const std::string& error) {
    if (!_storageFailing)
        Change(_storageFailing, true, error + "; the game goes on and tries again at the next save");
}

void SaveGuard::ReportStorageSuccess() {
    if (_storageFailing) Change(_storageFailing, false, "the saves are stored again");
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
    // The flags are set directly rather than through Change, so nothing is logged and no listener
    // is called.
    _writeFailing = false;
    _off = false;
    _storageFailing = false;
    ReadProblemsLogged().clear();
    if (Engine::SaveStore::HasDefault()) Engine::SaveStore::Default().AcceptWrites();
}

void SaveGuard::ReportReadFailure(const std::string& error) {
    std::unordered_set<std::string>& logged = ReadProblemsLogged();
    // Problems 1 to 32 are logged in full. The 33rd new one is inserted too, which takes the size
    // to 33 and prints the closing line below; from then on the size test returns at once.
    if (logged.size() > maxReadProblemsLogged || logged.contains(error)) return;
    logged.insert(error);
    if (logged.size() > maxReadProblemsLogged) {
        SaveLog::Error(
            "more saved values cannot be read; the game goes on with their defaults and says no more");
        return;
    }
    SaveLog::Error(error + "; the game goes on with the default (said once)");
}

}  // namespace Orrery::Source
