#include "game/services/SaveGuard.h"

#include "engine/storage/SaveStore.h"

namespace Orrery::Source {

Engine::Event<bool>& SaveGuard::OnFailingChanged() noexcept {
    static Engine::Event<bool> _event;
    return _event;
}

void SaveGuard::Change(bool& source, bool failing, const std::string& line) {
    if (source == failing) return;
    const bool before = Failing();
    source = failing;
    if (failing)
        Engine::Log::Error(line);
    else
        Engine::Log::Info(line);
    if (Failing() != before) OnFailingChanged().Invoke(Failing());
}

void SaveGuard::ReportFailure(const std::string& error) {
    if (!_writeFailing)
        Change(_writeFailing, true, "save: " + error + "; the game goes on and tries again at the next save");
}

void SaveGuard::ReportSuccess() {
    if (_writeFailing) Change(_writeFailing, false, "save: saving works again");
}

void SaveGuard::TurnSavingOff(const std::string& reason) {
    if (Engine::SaveStore::HasDefault()) Engine::SaveStore::Default().RefuseWrites(reason);
    Change(_off, true, "save: " + reason);
}

void SaveGuard::TurnSavingOn() {
    if (Engine::SaveStore::HasDefault()) Engine::SaveStore::Default().AcceptWrites();
    Change(_off, false, "save: saving is on");
}

void SaveGuard::ReportStorageFailure(const std::string& error) {
    if (!_storageFailing)
        Change(_storageFailing, true,
               "save: " + error + "; the game goes on and tries again at the next save");
}

void SaveGuard::ReportStorageSuccess() {
    if (_storageFailing) Change(_storageFailing, false, "save: the saves are stored again");
}

void SaveGuard::Reset() {
    _writeFailing = false;
    _off = false;
    _storageFailing = false;
    if (Engine::SaveStore::HasDefault()) Engine::SaveStore::Default().AcceptWrites();
}

}  // namespace Orrery::Source
