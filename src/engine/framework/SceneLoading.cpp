/*
 * Sends loading progress through a single shared event, created on first use; Report(1, 4) invokes
 * it with 0.25.
 */
#include "engine/framework/SceneLoading.h"

namespace Orrery::Engine {

Event<float>& SceneLoading::OnProgress() noexcept {
    static Event<float> event;
    return event;
}

void SceneLoading::Report(int done, int total) {
    const float progress =
        total <= 0 || done >= total ? 1.0f : static_cast<float>(done) / static_cast<float>(total);
    OnProgress().Invoke(progress);
}

}  // namespace Orrery::Engine
