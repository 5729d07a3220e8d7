#include "game/services/SaveGuard.h"

#include "engine/storage/SaveStore.h"

namespace Orrery::Source {

Engine::Event<bool>& SaveGuard::OnFailingChanged() noexcept {
    static Engine::Event<bool> _event;
    return _event;
}

void SaveGuard::Announce(bool before) {
    if (Failing() != before) OnFailingChanged().Invoke(Failing());
}

void SaveGuard::ReportFailure(const std::string& error) {
    if (_writeFailing) return;
    const bool before = Failing();
    _writeFailing = true;
    Engine::Log::Error("save: " + error + "; the game goes on and tries again at the next save");
    Announce(before);
}

void SaveGuard::ReportSuccess() {
    if (!_writeFailing) return;
    const bool before = Failing();
    _writeFailing = false;
    Engine::Log::Info("save: saving works again");
    Announce(before);
}

void SaveGuard::TurnSavingOff(const std::string& reason) {
    if (Engine::SaveStore::HasDefault()) Engine::SaveStore::Default().RefuseWrites(reason);
    if (_off) return;
    const bool before = Failing();
    _off = true;
    Engine::Log::Error("save: " + reason);
    Announce(before);
}

void SaveGuard::TurnSavingOn() {
    if (Engine::SaveStore::HasDefault()) Engine::SaveStore::Default().AcceptWrites();
    if (!_off) return;
    const bool before = Failing();
    _off = false;
    Engine::Log::Info("save: saving is on");
    Announce(before);
}

void SaveGuard::ReportStorageFailure(const std::string& error) {
    if (_storageFailing) return;
    const bool before = Failing();
    _storageFailing = true;
    Engine::Log::Error("save: " + error + "; the game goes on and tries again at the next save");
    Announce(before);
}

void SaveGuard::ReportStorageSuccess() {
    if (!_storageFailing) return;
    const bool before = Failing();
    _storageFailing = false;
    Engine::Log::Info("save: the saves are stored again");
    Announce(before);
}

void SaveGuard::Reset() {
    _writeFailing = false;
    _off = false;
    _storageFailing = false;
    if (Engine::SaveStore::HasDefault()) Engine::SaveStore::Default().AcceptWrites();
}

}  // namespace Orrery::Source
