#pragma once
// The framework's scene-loading progress notification: a fraction from 0 to 1, the average over the
// pending load operations, exactly 1 when all are done.

#include "engine/core/Delegate.h"

namespace Orrery::Engine {

class SceneLoading {
  public:
    static Event<float>& OnProgress() noexcept;
    /// Reports the average of `done` over `total` operations (1 when total is 0).
    static void Report(int done, int total);
};

}  // namespace Orrery::Engine
