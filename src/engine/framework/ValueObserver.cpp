/*
 * Polls integer getters and compares each result with the value remembered from before. Watch
 * reads the getter once for that first value, so Poll stays silent until it differs.
 */
#include "engine/framework/ValueObserver.h"

#include <algorithm>

namespace Orrery::Engine {

int ValueObserver::Watch(Getter getter, Callback onChanged) {
    const int current = getter();
    watches_.push_back({nextId_, std::move(getter), std::move(onChanged), current});
    return nextId_++;
}

void ValueObserver::Unwatch(int id) noexcept {
    std::erase_if(watches_, [id](const Watch_& w) { return w.id == id; });
}

void ValueObserver::Poll() {
    for (std::size_t i = 0; i < watches_.size();) {
        Watch_& w = watches_[i];
        if (!w.getter.TargetAlive()) {
            // The next watch moves into index i, so i must not advance.
            watches_.erase(watches_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const int now = w.getter();
        if (now != w.last) {
            // Stored before the callback, since w may dangle afterwards.
            w.last = now;
            Callback cb = w.onChanged;  // the callback may add or remove watches
            cb(now);
        }
        ++i;
    }
}

}  // namespace Orrery::Engine
