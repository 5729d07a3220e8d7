/*
 * Keeps the host in use, the shared level's name and the waiting notice in one static state, built
 * on first use, so a host is there from the first call.
 */
#include "game/sharing/ShareHost.h"

#include <utility>

namespace Orrery::Source {

namespace {
struct State {
    std::unique_ptr<ShareHost> host = std::make_unique<MemoryShareHost>();
    std::string playing;
    std::string notice;
};
State& Shared() {
    static State _state;
    return _state;
}
}  // namespace

ShareHost& ShareHost::Current() {
    return *Shared().host;
}

void ShareHost::Set(std::unique_ptr<ShareHost> host) {
    Shared().host = host ? std::move(host) : std::make_unique<MemoryShareHost>();
}

const std::string& ShareHost::PlayingShared() noexcept {
    return Shared().playing;
}

void ShareHost::SetPlayingShared(std::string levelName) {
    Shared().playing = std::move(levelName);
}

void ShareHost::LeaveNotice(std::string key) {
    Shared().notice = std::move(key);
}

std::string ShareHost::TakeNotice() {
    // Empties the stored key as it returns it, so a second take gives "".
    return std::exchange(Shared().notice, std::string());
}

}  // namespace Orrery::Source
